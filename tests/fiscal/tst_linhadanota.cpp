#include "fiscal/imprimenota.h"
#include "fiscal/imprimenotanegociar.h"
#include "fiscal/layoutnf.h"
#include "fiscal/notapedido.h"
#include "platform/db.h"
#include "platform/numbers.h"
#include "platform/textointeiro.h"
#include "platform/textpage.h"
#include "shell/session.h"
#include "tests/common/printfaults.h"
#include "tests/common/recordingdialogs.h"
#include "tests/common/testdb.h"

#include <QMap>
#include <QTest>

#include <functional>

// An invoice's item line keeps every field a whole blank from its
// neighbours (the unit "PCT" and the quantity "1234,567" read
// "PCT234,567" when one prints over the other): on a layout that holds the
// widest line every note prints; on a tighter one a note prints when its own
// figures fit, and is refused naming the columns when they do not, never
// printed over. The layout screen takes only a layout that holds them all.

namespace {

const QDate kDia(2026, 3, 10);
constexpr int kLinhaDoItem = 13;

// The invoice layout of the tests: the unit at 33, the price's mask from
// 42; the quantity's "##0" `apos` columns after the unit. `larga`: a layout
// whose columns hold every line the program takes.
struct Colunas
{
    int codigo, descricao, tamDescricao, clFiscal, und, qtde, vlUnit, vlTotal, aliqICMS, aliqIPI, vlIPI;
};
Colunas Estreita(int apos)
{
    return {2, 9, 22, 0, 33, 33 + apos, 42, 52, 62, 69, 75};
}
const Colunas kLarga = {2, 6, 20, 27, 30, 36, 47, 60, 73, 80, 87};

int Layout(const Colunas &c)
{
    Db::exec(QStringLiteral("DELETE FROM cadlayoutnf"));
    return Db::exec(QStringLiteral("INSERT INTO cadlayoutnf (Descricao, QtLinhasDoc, QtColunasDoc, QtdeItens, PulaLinhas,"
                                   " ColCodItens, LinCodItens, ColDescricao, LinDescricao, TamDescricao, ColCLFiscal,"
                                   " ColUnd, ColQtde, ColVlUnit, ColVlTotal, ColAliqICMS, ColAliqIPI, ColVlIPI)"
                                   " VALUES ('VENDA', 40, 100, 10, 1, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                    {c.codigo, kLinhaDoItem, c.descricao, kLinhaDoItem, c.tamDescricao, c.clFiscal, c.und, c.qtde, c.vlUnit,
                     c.vlTotal, c.aliqICMS, c.aliqIPI, c.vlIPI})
        .lastInsertId()
        .toInt();
}

// What a print did: refused (its message), or went out with its faults and
// its writes ("line|first column|last column|text").
struct Impressao
{
    QString recusa;
    bool saiu = false;
    QStringList faltas;
    QStringList escritas;
};

Impressao Imprime(const std::function<void(TextPrinter &)> &imprime)
{
    Impressao r;
    const auto anterior = TextPrinter::setOutput([&r](const TextPrinter &p) {
        r.saiu = true;
        for (const QStringList &pagina : p.writtenTexts())
            r.escritas << pagina;
    });
    r.faltas = PrintFaults::of([&] {
        TextPrinter p;
        try {
            imprime(p);
        } catch (const RecusaNota &e) {
            r.recusa = e.mensagem();
        }
    });
    TextPrinter::setOutput(anterior);
    return r;
}

// The writes of one line, left to right: first column, last column, text.
QList<QStringList> DaLinha(const QStringList &escritas, int linha)
{
    QMultiMap<int, QStringList> porColuna;
    for (const QString &e : escritas) {
        const QStringList f = e.split(QLatin1Char('|'));
        if (f.value(0).toInt() == linha)
            porColuna.insert(f.value(1).toInt(), f.mid(1));
    }
    return porColuna.values();
}

// Why two writes of a line are not a whole blank apart (each column of the
// paper either inked or blank); empty when every neighbour is.
QString Encostados(const QList<QStringList> &linha)
{
    for (int k = 1; k < linha.size(); ++k)
        if (linha.at(k).value(0).toInt() < linha.at(k - 1).value(1).toInt() + 2)
            return QStringLiteral("\"%1\" (%2-%3) e \"%4\" (%5-%6)")
                .arg(linha.at(k - 1).value(2), linha.at(k - 1).value(0), linha.at(k - 1).value(1), linha.at(k).value(2),
                     linha.at(k).value(0), linha.at(k).value(1));
    return {};
}

bool Contem(const QList<QStringList> &linha, const QString &texto)
{
    return std::any_of(linha.cbegin(), linha.cend(), [&texto](const QStringList &e) { return e.value(2) == texto; });
}

// The most a note's quantity box takes, at its three decimals.
const double kMaiorQuantidade = LimiteValor(3);

} // namespace

class TstLinhaDaNota : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
        TestDb::createFresh(QStringLiteral("tst_linhadanota"));
        Session::CodUsuario = QStringLiteral("1");
        Session::NomeUsuario = QStringLiteral("ADMIN");
        Session::CodEmpresa = QStringLiteral("1");
        Db::exec(QStringLiteral("INSERT INTO cadcliente (codcli, cliente, uf) VALUES (1, 'LOJA RECIFE LTDA', 'PE')"));
        Db::exec(QStringLiteral("INSERT INTO cadfornec (codfornec, fornecedor, uf) VALUES (1, 'DISTRIBUIDORA NORTE', 'CE')"));
        Db::exec(QStringLiteral("INSERT INTO cadprod (codprod, descricao, und, revenda) VALUES (14, 'PARAFUSO SEXTAVADO', 'UN', 'S')"));
        // A sale note and a service note of one line each, and a negotiated
        // sale's return of one item: the line at 0,0001, so that its total
        // stays within its box at any quantity.
        for (const auto &[chave, tipo] : {std::pair{1, "A"}, std::pair{2, "S"}}) {
            Db::exec(QStringLiteral("INSERT INTO nfsaidas (numtranssaida, numnota, serie, cfop, dtemissao, codcli, tipo,"
                                    " TipoSaida, EntSai) VALUES (?, ?, '1', '5102', ?, 1, ?, 'NF', 'SAIDA')"),
                     {chave, 100 + chave, kDia, QLatin1String(tipo)});
            const qint64 linha = Db::exec(QStringLiteral("INSERT INTO nfsaidasitens (numtranssaida, numnota, codcli, codprod,"
                                                         " und, qtsaida, qtsaiger, prvenda, aliqicms, aliqipi, vlipi, dtsaida,"
                                                         " dtemissao, cfop, CST) VALUES (?, ?, 1, 14, 'UN', 1, 1, 0.0001,"
                                                         " 17.5, 6.5, 0, ?, ?, '5102', '00')"),
                                          {chave, 100 + chave, kDia, kDia})
                                     .lastInsertId()
                                     .toLongLong();
            Db::exec(QStringLiteral("INSERT INTO cadcomplementoitens (NumSaidas, Complemento) VALUES (?, '')"), {linha});
        }
        Db::exec(QStringLiteral("INSERT INTO nfentradas (numtransent, numnota, serie, cfop, codfornec, tipo, dtentrada,"
                                " dtemissao, aliqicms) VALUES (1, 900, '1', '1102', 1, 'AB', ?, ?, 17)"),
                 {kDia, kDia});
        Db::exec(QStringLiteral("INSERT INTO nfentradasitens (numtransent, numnota, codprod, und, qtent, prcompra,"
                                " dtentrada, dtemissao) VALUES (1, 900, 14, 'UN', 1, 0.0001, ?, ?)"),
                 {kDia, kDia});
    }

    // The rule alone: a figure keeps its mask's end at the page's pitch
    // while it holds there (the quantity reaching left to a blank after the
    // unit), narrows where it does not, then moves right the fewest columns
    // and never closer than a blank to the next field; what nothing holds
    // is named with its neighbours.
    void dispoeLinha_data()
    {
        QTest::addColumn<QString>("und");
        QTest::addColumn<QString>("qt");
        QTest::addColumn<QString>("preco");
        QTest::addColumn<int>("fimQt");   // 0: no room
        QTest::addColumn<int>("passoQt");
        QTest::addColumn<int>("fimPreco");
        QTest::addColumn<int>("passoPreco");
        QTest::newRow("na máscara") << "UN" << "12" << "1,00" << 18 << 12 << 30 << 12;
        QTest::newRow("alcança a unidade") << "UN" << "1234,5" << "1,00" << 18 << 12 << 30 << 12;
        QTest::newRow("estreita depois da unidade") << "CAIXA" << "12,5" << "1,00" << 18 << 17 << 30 << 12;
        QTest::newRow("anda uma coluna") << "CAIXA" << "1234,5" << "1,00" << 19 << 20 << 30 << 12;
        QTest::newRow("preço estreita na sua caixa") << "UN" << "1" << "123.456.789,00" << 18 << 12 << 30 << 20;
        QTest::newRow("não cabe antes do preço") << "CAIXA" << "123456,789" << "1,00" << 0 << 0 << 0 << 0;
    }
    void dispoeLinha()
    {
        QFETCH(QString, und);
        QFETCH(QString, qt);
        QFETCH(QString, preco);
        QFETCH(int, fimQt);
        const QList<CampoNaLinha> campos = {{QStringLiteral("Und"), 10, und},
                                            {QStringLiteral("Qtde"), 16, qt, QStringLiteral("##0"), true},
                                            {QStringLiteral("VlUnit"), 22, preco, QStringLiteral("##,##0.00")}};
        const LinhaDisposta d = DispoeLinha(campos, 40, 12);
        if (fimQt == 0) {
            QCOMPARE(d.falta, 1);
            QCOMPARE(d.antes, 0);
            QCOMPARE(d.depois, 2);
            return;
        }
        QVERIFY(d.cabe());
        QVERIFY(d.lugares.at(0).impresso && !d.lugares.at(0).direita);
        QCOMPARE(d.lugares.at(0).coluna, 10);
        QVERIFY(d.lugares.at(1).direita);
        QCOMPARE(d.lugares.at(1).coluna, fimQt);
        QTEST(d.lugares.at(1).passo, "passoQt");
        QTEST(d.lugares.at(2).coluna, "fimPreco");
        QTEST(d.lugares.at(2).passo, "passoPreco");
    }

    // Layouts (the tests' with the quantity 2, 3 and 4 columns after the
    // unit, and one that holds every line) x units x quantities, the sale
    // and the service note: each line prints with every write a blank from
    // the next, under the checker, or (only where the room between the unit
    // and a blank before the price cannot hold the quantity even at 20 cpi)
    // the note is refused naming the columns and nothing goes out.
    void linhaNaNota_data()
    {
        QTest::addColumn<int>("apos");   // 0: the layout that holds every line
        QTest::addColumn<bool>("servico");
        QTest::addColumn<QString>("und");
        QTest::addColumn<double>("qt");
        for (bool servico : {false, true})
            for (int apos : {2, 3, 4, 0})
                for (const char *und : {"UN", "PCT", "CX12", "FARDO"})
                    for (double qt : {1.0, 999.999, 1234.567, 12345.678, kMaiorQuantidade})
                        QTest::addRow("%s, Qtde %s, %s, %s", servico ? "serviço" : "venda",
                                      apos ? qPrintable(QStringLiteral("%1 após Und").arg(apos)) : "larga", und,
                                      qPrintable(FormatFloat(kMascaraQuantidadeNota, qt)))
                            << apos << servico << QString::fromLatin1(und) << qt;
    }
    void linhaNaNota()
    {
        QFETCH(int, apos);
        QFETCH(bool, servico);
        QFETCH(QString, und);
        QFETCH(double, qt);
        const Colunas c = apos ? Estreita(apos) : kLarga;
        const int cod = Layout(c);
        const LayoutNF layout = LeLayoutNF(cod);
        const int chave = servico ? 2 : 1;
        Db::exec(QStringLiteral("UPDATE nfsaidasitens SET und = ?, qtsaida = ?, qtsaiger = ? WHERE numtranssaida = ?"),
                 {und, qt, qt, chave});
        const Impressao r = Imprime([&](TextPrinter &p) {
            if (servico)
                ImprimeNotaServico(p, layout, chave, {});
            else
                ImprimeNotaFiscal(p, layout, chave, false, false, {});
        });
        QVERIFY2(r.faltas.isEmpty(), qPrintable(r.faltas.join(QLatin1Char('\n'))));
        const QString quantidade = FormatFloat(kMascaraQuantidadeNota, qt);
        // The room the quantity has, a blank after the unit and one before
        // the price's box, at 20 cpi: what decides, and nothing else.
        const bool cabe = double(quantidade.size()) * 12 / 20 <= c.vlUnit - c.und - und.size() - 2 + 1e-9;
        if (!cabe) {
            QVERIFY2(!r.saiu, "uma nota que não cabe no layout foi impressa");
            QVERIFY2(r.recusa.contains(QStringLiteral("\"Unidade\" %1").arg(c.und))
                         && r.recusa.contains(QStringLiteral("\"Quantidade\" %1").arg(c.qtde))
                         && r.recusa.contains(QStringLiteral("\"Valor Unitário\" %1").arg(c.vlUnit))
                         && r.recusa.contains(quantidade) && r.recusa.contains(QStringLiteral("Nada foi impresso.")),
                     qPrintable(r.recusa));
            return;
        }
        QVERIFY2(r.recusa.isEmpty(), qPrintable(r.recusa));
        QVERIFY(r.saiu);
        const QList<QStringList> linha = DaLinha(r.escritas, kLinhaDoItem);
        QVERIFY2(Contem(linha, und) && Contem(linha, quantidade), qPrintable(r.escritas.join(QLatin1Char('\n'))));
        const QString encostados = Encostados(linha);
        QVERIFY2(encostados.isEmpty(), qPrintable(encostados));
        QVERIFY(linha.last().value(1).toInt() <= 100);
    }

    // The layout screen's rule: a layout whose columns hold the widest line
    // of a sale and of a service note is taken; the tests' layouts are not,
    // named by the columns whose room is too small and what they must hold.
    void layoutQueComporta_data()
    {
        QTest::addColumn<int>("apos");
        QTest::addColumn<QString>("colunas");   // empty: taken
        QTest::newRow("larga") << 0 << QString();
        QTest::newRow("Qtde 2 após Und") << 2 << "\"Unidade\" 33, \"Quantidade\" 35 e \"Valor Unitário\" 42";
        QTest::newRow("Qtde 4 após Und") << 4 << "\"Unidade\" 33, \"Quantidade\" 37 e \"Valor Unitário\" 42";
    }
    void layoutQueComporta()
    {
        QFETCH(int, apos);
        QFETCH(QString, colunas);
        const QString recusa = LeLayoutNF(Layout(apos ? Estreita(apos) : kLarga)).recusaDoLayout(14);
        if (colunas.isEmpty()) {
            QVERIFY2(recusa.isEmpty(), qPrintable(recusa));
            return;
        }
        QVERIFY2(recusa.contains(colunas) && recusa.contains(QStringLiteral("uma unidade de 5 caracteres"))
                     && recusa.contains(FormatFloat(kMascaraQuantidadeNota, kMaiorQuantidade))
                     && recusa.contains(QStringLiteral("antes da coluna \"Valor Unitário\"")),
                 qPrintable(recusa));
    }

    // The negotiated sale's return, at the form's own columns: the unit at
    // 53, the quantity in its "##0" from 58 reaching 63 at most, the price's
    // box from 65. Every quantity keeps a blank after the unit (and before
    // the price), or the note is refused naming the item's quantity.
    void negociadaQuantidadeDepoisDaUnidade_data()
    {
        QTest::addColumn<QString>("und");
        QTest::addColumn<double>("qt");
        for (const char *und : {"UN", "PCT", "CX12", "FARDO"})
            for (double qt : {1.0, 100.0, 999.999, 1234.567, 12345.678})
                QTest::addRow("%s, %s", und, qPrintable(FormatFloat(kMascaraQuantidadeNota, qt)))
                    << QString::fromLatin1(und) << qt;
    }
    void negociadaQuantidadeDepoisDaUnidade()
    {
        QFETCH(QString, und);
        QFETCH(double, qt);
        Db::exec(QStringLiteral("UPDATE nfentradasitens SET und = ?, qtent = ? WHERE numtransent = 1"), {und, qt});
        RecordingDialogs dialogos;
        const Impressao r = Imprime([](TextPrinter &p) { ImprimeNotaNegociar(p, 1, false); });
        QVERIFY2(r.faltas.isEmpty(), qPrintable(r.faltas.join(QLatin1Char('\n'))));
        const QString quantidade = FormatFloat(kMascaraQuantidadeNota, qt);
        // At 17 cpi the form's columns; 20 cpi the narrowest.
        if (double(quantidade.size()) * 17 / 20 > 63 - 53 - und.size() + 1e-9) {
            QVERIFY(!r.saiu);
            QVERIFY2(dialogos.last().contains(QStringLiteral("A quantidade do item 1 (%1)").arg(quantidade)),
                     qPrintable(dialogos.last()));
            return;
        }
        QVERIFY2(r.saiu, qPrintable(dialogos.last()));
        const QList<QStringList> linha = DaLinha(r.escritas, 17);
        QVERIFY(Contem(linha, und) && Contem(linha, quantidade));
        const QString encostados = Encostados(linha);
        QVERIFY2(encostados.isEmpty(), qPrintable(encostados));
    }
};

QTEST_MAIN(TstLinhaDaNota)
#include "tst_linhadanota.moc"
