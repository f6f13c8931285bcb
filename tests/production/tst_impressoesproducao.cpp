#include "production/carga.h"
#include "production/controlemateriais.h"
#include "production/impressoesos.h"
#include "production/ordemproducao.h"
#include "production/telaficha.h"
#include "production/tfrmgeradoros.h"
#include "production/tfrmprocprod.h"

#include "platform/db.h"
#include "platform/dialogs.h"
#include "platform/system.h"
#include "platform/textpage.h"
#include "shell/session.h"
#include "tests/common/recordingdialogs.h"
#include "tests/common/testdb.h"
#include "tests/common/uitest.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QProgressDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlField>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <memory>

// The production-order prints, the sheet's materials control with its prints
// and the sheet's product search, in both bill-of-materials generations.
class TstImpressoesProducao : public QObject
{
    Q_OBJECT
    std::unique_ptr<RecordingDialogs> dialogs;
    TextPrinter::Output saidaAnterior;
    struct Impresso
    {
        QString titulo;
        QList<QStringList> paginas;
    };
    QList<Impresso> impressos;

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase() { TextPrinter::setOutput(saidaAnterior); }
    void init();
    void cleanup() { dialogs.reset(); }

    void osTresImpressoes_data();
    void osTresImpressoes();
    void osIniciaEImprime();
    void osIniciaPeloTeclado();
    void osCabecalhoEQuebraDePagina();
    void osEndereco();
    void geradorImprimeOS();
    void osPrimeiraGeracao();

    void controleListas_data();
    void controleListas();
    void controleImpressoes();
    void controleListaVaziaAvisa_data();
    void controleListaVaziaAvisa();
    void controleQuebraDePagina();
    void fichaAbreControle_data();
    void fichaAbreControle();
    void fichaProcuraProduto_data();
    void fichaProcuraProduto();

private:
    int produto(const QString &descricao, const QString &tipo, int codsecao = 0, const QString &und = QStringLiteral("UN"));
    struct Carga
    {
        int lote = 0, codos = 0, mesa = 0, cadeira = 0, tampo = 0, pe = 0, madeira = 0, cola = 0;
    };
    // MESA = 2 TAMPO + 1 PE, CADEIRA = 1 TAMPO; TAMPO = 3 MADEIRA + 0,5 COLA,
    // PE = 1 MADEIRA. The load sells 2 MESA and 3 CADEIRA: 7 TAMPO (on two
    // bill lines), 2 PE, 23 MADEIRA and 3,5 COLA.
    Carga geraCarga();
};

Q_DECLARE_METATYPE(TelaOS)
Q_DECLARE_METATYPE(Geracao)

namespace {

// The text `esperado` starts on column `coluna` (1-based) of the line.
void naColuna(const QString &linha, int coluna, const QString &esperado)
{
    QCOMPARE(linha.mid(coluna - 1, esperado.size()), esperado);
}

// The text `esperado` ends on column `coluna` of the line.
void terminaNaColuna(const QString &linha, int coluna, const QString &esperado)
{
    QCOMPARE(linha.mid(coluna - esperado.size(), esperado.size()), esperado);
}

QSqlRecord registro(const QList<QPair<QString, QVariant>> &campos)
{
    QSqlRecord r;
    for (const auto &c : campos) {
        r.append(QSqlField(c.first, c.second.metaType()));
        r.setValue(c.first, c.second);
    }
    return r;
}

// MESA = 2 TAMPO + 1 PE, CADEIRA = 1 TAMPO; TAMPO = 3 MADEIRA + 0,5 COLA, PE = 1 MADEIRA.
void estruturas(int mesa, int cadeira, int tampo, int pe, int madeira, int cola)
{
    const QString final = QStringLiteral("INSERT INTO cadmaterial (codprod, codprodi, qt) VALUES (?, ?, ?)");
    Db::exec(final, {mesa, tampo, 2.0});
    Db::exec(final, {mesa, pe, 1.0});
    Db::exec(final, {cadeira, tampo, 1.0});
    const QString inacabado = QStringLiteral("INSERT INTO cadmaterialprodi (codprodi, codmateriaprima, qt) VALUES (?, ?, ?)");
    Db::exec(inacabado, {tampo, madeira, 3.0});
    Db::exec(inacabado, {tampo, cola, 0.5});
    Db::exec(inacabado, {pe, madeira, 1.0});
}

// The production sheet of the generation, shown.
std::unique_ptr<TelaFicha> abreFicha(Geracao g)
{
    std::unique_ptr<TelaFicha> tela;
    if (g == Geracao::Atual)
        tela = std::make_unique<TfrmNovaFichaProducao>();
    else
        tela = std::make_unique<TfrmFichaProducao>();
    tela->setAttribute(Qt::WA_DeleteOnClose, false);
    tela->show();
    return tela;
}

void sai(QLineEdit *e)
{
    UiTest::foca(e);
    QTest::keyClick(e, Qt::Key_Tab);
}

} // namespace

int TstImpressoesProducao::produto(const QString &descricao, const QString &tipo, int codsecao, const QString &und)
{
    return Db::exec(QStringLiteral("INSERT INTO cadprod (descricao, materiaprima, revenda, qtestoque, quota, codsecao, und)"
                                   " VALUES (?, ?, 'S', 100, 100, ?, ?)"),
                    {descricao, tipo, codsecao, und})
        .lastInsertId()
        .toInt();
}

TstImpressoesProducao::Carga TstImpressoesProducao::geraCarga()
{
    Carga c;
    c.mesa = produto(QStringLiteral("MESA"), QStringLiteral("N"), 4);
    c.cadeira = produto(QStringLiteral("CADEIRA"), QStringLiteral("N"), 4);
    c.tampo = produto(QStringLiteral("TAMPO"), QStringLiteral("I"));
    c.pe = produto(QStringLiteral("PE"), QStringLiteral("I"));
    c.madeira = produto(QStringLiteral("MADEIRA"), QStringLiteral("S"), 0, QStringLiteral("M3"));
    c.cola = produto(QStringLiteral("COLA"), QStringLiteral("S"), 0, QStringLiteral("L"));
    estruturas(c.mesa, c.cadeira, c.tampo, c.pe, c.madeira, c.cola);
    DadosLote d;
    d.lote = QStringLiteral("VIAGEM NORTE");
    c.lote = GravaLote(d);
    Db::exec("INSERT INTO pedido (numped, codcli, lote, vlliquido) VALUES (40, 1, ?, 100)", {c.lote});
    Db::exec("INSERT INTO pedidoitens (numped, codprod, qt, lote) VALUES (40, ?, 2, ?), (40, ?, 3, ?)",
             {c.mesa, c.lote, c.cadeira, c.lote});
    c.codos = GeraOS(Geracao::Atual, c.lote, false);
    return c;
}

void TstImpressoesProducao::initTestCase()
{
    TestDb::createFresh(QStringLiteral("tst_impressoesproducao"));
    Session::CodUsuario = QStringLiteral("3");
    Session::NomeUsuario = QStringLiteral("ANA");
    saidaAnterior = TextPrinter::setOutput([this](const TextPrinter &p) { impressos << Impresso{p.title(), p.pageTexts()}; });
    Db::exec("DELETE FROM cadempresa");
    Db::exec("INSERT INTO cadempresa (codempresa, fantasia, cnpj, ie, telefone, fax, mensagem) VALUES"
             " (1, 'MÓVEIS ALFA', '12.345.678/0001-90', '123456', '3333-4444', '3333-5555', 'QUALIDADE EM MADEIRA')");
    Session::CodEmpresa = QStringLiteral("1");
    Db::exec("DELETE FROM cadsecao");
    Db::exec("INSERT INTO cadsecao (codsecao, secao) VALUES (4, 'SALA')");
}

void TstImpressoesProducao::init()
{
    for (const char *t : {"cadmaterial", "cadmaterialprodi", "cadmateriaprima", "cadprodinacabado", "cadprod", "pedido",
                          "pedidoitens", "cadlote", "cados", "itensos", "itensosinacabado", "extratomp", "producao",
                          "producaoitens", "cadendereco"})
        Db::exec(QStringLiteral("DELETE FROM ") + QLatin1String(t));
    Db::exec("UPDATE cadparametos SET UsaMontagemNova = 'S', IncluiEstoque = 'S'");
    impressos.clear();
    dialogs = std::make_unique<RecordingDialogs>();
}

void TstImpressoesProducao::osTresImpressoes_data()
{
    QTest::addColumn<TelaOS>("tela");
    QTest::addColumn<QStringList>("titulos");
    QTest::addColumn<int>("colunaQuantidade");   // of the items' head
    QTest::addColumn<QString>("mesa");           // the item row's description
    QTest::newRow("itens e matéria-prima")
        << TelaOS::ItensMateria
        << QStringList{"ITENS A SEREM FABRICADOS DO CARREGAMENTO:%1 - VIAGEM NORTE",
                       "PRODUTOS INACABADOS A SEREM FABRICADOS NO CARREGAMENTO: %1 - VIAGEM NORTE",
                       "MATERIA-PRIMA A SER UTILIZADA NO CARREGAMENTO: %1 - VIAGEM NORTE"}
        << 85 << "MESA - SALA";
    QTest::newRow("materiais usados")
        << TelaOS::MateriaisUsados
        << QStringList{"ITENS A SEREM FABRICADOS DO CARREGAMENTO: %1 - VIAGEM NORTE",
                       "PRODUTOS INACABADOS A SEREM FABRICADOS DO CARREGAMENTO: %1 - VIAGEM NORTE",
                       "MATERIA-PRIMA A SER UTILIZADA DO CARREGAMENTO: %1 - VIAGEM NORTE"}
        << 80 << "MESA";
}

// Each screen's three prints: titles, heads and rows; an unfinished product
// on two bill lines prints once, summed. The started orders' screen prints
// without asking to start and moves nothing.
void TstImpressoesProducao::osTresImpressoes()
{
    QFETCH(TelaOS, tela);
    QFETCH(QStringList, titulos);
    QFETCH(int, colunaQuantidade);
    QFETCH(QString, mesa);
    const Carga c = geraCarga();
    QCOMPARE(Db::scalar("SELECT COUNT(*) FROM itensosinacabado WHERE codos = ? AND codprodi = ?", {c.codos, c.tampo}).toInt(), 2);
    std::unique_ptr<TfrmRelItensMateria> t;
    if (tela == TelaOS::ItensMateria)
        t = std::make_unique<TfrmRelItensMateria>(c.codos);
    else
        t = std::make_unique<TfrmRelMateriaisUsados>(c.codos);
    UiTest::show(t.get());
    QCOMPARE(t->grdInacabados->quantidade(), 2);
    QCOMPARE(t->btnIniciar->isVisible(), tela == TelaOS::ItensMateria);
    QCOMPARE(t->btnImprimir->isVisible(), tela == TelaOS::MateriaisUsados);
    dialogs->clear();
    if (tela == TelaOS::ItensMateria) {
        dialogs->answers = {false, true, true, true, false};   // not started, the three prints, no address
        t->btnIniciar->click();
        QCOMPARE(dialogs->shown.first().text, QString("Deseja iniciar essa OS?"));
    } else {
        dialogs->answers = {true, true, true, false};
        t->btnImprimir->click();
        QVERIFY(!dialogs->contains("iniciar"));
    }
    QCOMPARE(Db::scalar("SELECT status FROM cados WHERE codos = ?", {c.codos}).toString(), QString("A"));
    QCOMPARE(impressos.size(), 3);
    for (int i = 0; i < 3; ++i) {
        const QStringList &p = impressos[i].paginas.first();
        QCOMPARE(p[7].trimmed(), titulos[i].arg(c.lote));
        naColuna(p[9], 1, "Codigo");
        naColuna(p[9], 15, "Descricao");
        naColuna(p[9], i == 0 ? colunaQuantidade : 80, "Quantidade");
    }
    // Items: by description, the sold quantity right-aligned on column 85.
    const QStringList &itens = impressos[0].paginas.first();
    naColuna(itens[11], 1, QString::number(c.cadeira));
    naColuna(itens[11], 15, tela == TelaOS::ItensMateria ? "CADEIRA - SALA" : "CADEIRA ");
    terminaNaColuna(itens[11], 85, "3,000");
    naColuna(itens[12], 15, mesa + " ");
    terminaNaColuna(itens[12], 85, "2,000");
    QCOMPARE(itens[13], QString());
    // Unfinished: PE, then TAMPO summed over its two bill lines.
    const QStringList &inacabados = impressos[1].paginas.first();
    naColuna(inacabados[11], 15, "PE ");
    terminaNaColuna(inacabados[11], 85, "2,000");
    naColuna(inacabados[12], 1, QString::number(c.tampo));
    terminaNaColuna(inacabados[12], 85, "7,000");
    QCOMPARE(inacabados[13], QString());
    const QStringList &materia = impressos[2].paginas.first();
    naColuna(materia[11], 15, "COLA");
    terminaNaColuna(materia[11], 85, "3,500");
    naColuna(materia[12], 15, "MADEIRA");
    terminaNaColuna(materia[12], 85, "23,000");
}

// Started: the raw material leaves stock and the three prints follow; a
// second press is refused and prints nothing again.
void TstImpressoesProducao::osIniciaEImprime()
{
    const Carga c = geraCarga();
    TfrmGeradorOS gerador;
    gerador.setAttribute(Qt::WA_DeleteOnClose, false);
    UiTest::show(&gerador);
    QCOMPARE(gerador.grdOS->quantidade(), 1);
    TfrmRelItensMateria t(c.codos, &gerador);
    UiTest::show(&t);
    dialogs->answers = {true, false, true, false};   // started; only the unfinished products printed
    t.btnIniciar->click();
    QCOMPARE(Db::scalar("SELECT status FROM cados WHERE codos = ?", {c.codos}).toString(), QString("P"));
    QCOMPARE(Db::scalar("SELECT qtestoque FROM cadprod WHERE codprod = ?", {c.madeira}).toDouble(), 77.0);
    QCOMPARE(gerador.grdOS->quantidade(), 0);   // it left the generated orders
    QCOMPARE(impressos.size(), 1);
    QVERIFY(impressos[0].paginas.first()[7].contains("PRODUTOS INACABADOS"));
    dialogs->clear();
    dialogs->answers = {true};
    t.btnIniciar->click();
    QVERIFY(dialogs->contains("já foi iniciada"));
    QCOMPARE(dialogs->count(Dialogs::Kind::Question), 1);
    QCOMPARE(impressos.size(), 1);
    QCOMPARE(Db::scalar("SELECT qtestoque FROM cadprod WHERE codprod = ?", {c.madeira}).toDouble(), 77.0);
}

// Starting an order from the keyboard alone, with the real message boxes:
// every question ("start it?" and the three print questions) is the window
// that has the keyboard, with no wait box over it even once the print's
// wait box has had time to appear, and "S" / "N" typed into it answer it.
void TstImpressoesProducao::osIniciaPeloTeclado()
{
    QVERIFY(ConfiguraLocalidade());   // "&Sim" / "&Não"
    const Carga c = geraCarga();
    TfrmGeradorOS gerador;
    gerador.setAttribute(Qt::WA_DeleteOnClose, false);
    UiTest::show(&gerador);
    TfrmRelItensMateria t(c.codos, &gerador);   // warns of the missing addresses: recorded
    UiTest::show(&t);

    struct Resposta
    {
        QString pergunta;
        char tecla;
    };
    const QList<Resposta> respostas{{"Deseja iniciar essa OS?", 'S'},
                                    {"Deseja imprimir os itens a serem fabricados?", 'N'},
                                    {"Deseja imprimir a relação de Produtos Inacabados?", 'S'},
                                    {"Deseja imprimir a relação de matéria-prima?", 'N'}};
    Dialogs::Handler *anterior = Dialogs::handler();
    Dialogs::setHandler(nullptr);
    QStringList vistas, falhas;
    QPointer<QMessageBox> atual;
    bool teclou = false;
    QElapsedTimer desde;
    QTimer pessoa;
    pessoa.setInterval(20);
    connect(&pessoa, &QTimer::timeout, this, [&] {
        if (atual && teclou && atual->isVisible()) {
            // The key was pressed: the question goes (its button answers
            // after a short animation), else it is closed as "Não" and said.
            if (desde.elapsed() < 3000)
                return;
            falhas << QStringLiteral("\"%1\" was not answered by its key").arg(atual->text());
            atual->done(QMessageBox::No);
            atual.clear();
            return;
        }
        // The question on screen, whether or not something covers it.
        QMessageBox *box = nullptr;
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *m = qobject_cast<QMessageBox *>(w); m && m->isVisible())
                box = m;
        if (!box)
            return;
        if (box != atual || teclou) {
            atual = box;
            teclou = false;
            desde.start();
            vistas << box->text();
            return;
        }
        // The print's wait box appears 0,7 s after the print starts: a
        // person who reads the question for a second would find it there.
        if (desde.elapsed() < 1200)
            return;
        for (QProgressDialog *espera : t.findChildren<QProgressDialog *>())
            if (espera->isVisible())
                falhas << QStringLiteral("a wait box \"%1\" over \"%2\"").arg(espera->labelText(), box->text());
        if (QApplication::activeWindow() != box)
            falhas << QStringLiteral("\"%1\" has not the keyboard").arg(box->text());
        const int i = vistas.size() - 1;
        const char tecla = i < respostas.size() ? respostas.at(i).tecla : 'N';
        QWidget *alvo = QApplication::focusWidget() ? QApplication::focusWidget() : QApplication::activeWindow();
        if (alvo)
            QTest::keyClick(alvo, QTest::asciiToKey(tecla));
        teclou = true;
        desde.start();
    });
    pessoa.start();
    QTest::keyClick(t.btnIniciar, Qt::Key_Space);
    pessoa.stop();
    Dialogs::setHandler(anterior);

    QStringList esperadas;
    for (const Resposta &r : respostas)
        esperadas << r.pergunta;
    QCOMPARE(vistas, esperadas);
    QVERIFY2(falhas.isEmpty(), qPrintable(falhas.join(QStringLiteral("; "))));
    // Started, and only the unfinished products printed.
    QCOMPARE(Db::scalar("SELECT status FROM cados WHERE codos = ?", {c.codos}).toString(), QString("P"));
    QCOMPARE(impressos.size(), 1);
    QVERIFY(impressos[0].paginas.first()[7].contains("PRODUTOS INACABADOS"));
}

// The company head of every page, the page count, and the row that would
// fall after line 63 opening the next page on line 12.
void TstImpressoesProducao::osCabecalhoEQuebraDePagina()
{
    DadosOS d;
    d.codlote = 9;
    d.lote = QStringLiteral("SUL");
    for (int i = 1; i <= 53; ++i)
        d.materias << registro({{"codigo", i}, {"descricao", QStringLiteral("MATERIA %1").arg(i, 2, 10, QChar('0'))},
                                {"und", QStringLiteral("UN")}, {"qt", double(i)}});
    const QSqlRecord empresa = registro({{"fantasia", QStringLiteral("MÓVEIS ALFA")}, {"cnpj", QStringLiteral("12")},
                                         {"ie", QStringLiteral("34")}, {"telefone", QStringLiteral("5555")},
                                         {"fax", QStringLiteral("6666")}, {"mensagem", QString(80, QChar('M'))}});
    TextPrinter rd;
    ImprimeMateriaOS(rd, d, TelaOS::ItensMateria, empresa);
    QCOMPARE(impressos.size(), 1);
    const QList<QStringList> &pags = impressos[0].paginas;
    QCOMPARE(pags.size(), 2);
    for (int n = 0; n < 2; ++n) {
        const QStringList &p = pags[n];
        QCOMPARE(p[0], QString(96, '='));
        QCOMPARE(p[1].trimmed(), QString("MOVEIS ALFA"));   // accents removed
        naColuna(p[2], 15, "CNPJ: 12 INSCRICAO ESTADUAL: 34");
        naColuna(p[3], 30, "TELEFONE: 5555  FAX: 6666");
        QCOMPARE(p[4], QString(19, ' ') + QString(70, 'M'));
        naColuna(p[5], 25, QStringLiteral("Página: %1 de 2").arg(n + 1).replace("á", "a"));
        QCOMPARE(p[6], QString(96, '='));
        QCOMPARE(p[8], QString(96, '-'));
        QCOMPARE(p[10], QString(96, '-'));
    }
    naColuna(pags[0][11], 15, "MATERIA 01");
    naColuna(pags[0][62], 15, "MATERIA 52");
    QCOMPARE(pags[0][63], QString());
    naColuna(pags[1][11], 15, "MATERIA 53");
    terminaNaColuna(pags[1][11], 85, "53,000");
}

// A raw material without address: warned when the screen opens and when the
// address print is asked for (nothing printed); with every address the print
// lists them by building, street, level and flat.
void TstImpressoesProducao::osEndereco()
{
    const Carga c = geraCarga();
    Db::exec("UPDATE cadprod SET codendereco = 5 WHERE codprod = ?", {c.madeira});
    Db::exec("INSERT INTO cadendereco (codendereco, codprod, predio, rua, nivel, apto) VALUES (5, ?, 2, 10, 3, 41)", {c.madeira});
    {
        TfrmRelMateriaisUsados t(c.codos);
        QCOMPARE(dialogs->last(), kFaltaEndereco);
        QCOMPARE(t.grdMateria->quantidade(), 2);   // the screen shows all the same
        dialogs->clear();
        dialogs->answers = {false, false, true, true};
        t.btnImprimir->click();
        QCOMPARE(dialogs->last(), kFaltaEndereco);
        QCOMPARE(impressos.size(), 0);
    }
    Db::exec("UPDATE cadprod SET codendereco = 7 WHERE codprod = ?", {c.cola});
    Db::exec("INSERT INTO cadendereco (codendereco, codprod, predio, rua, nivel, apto) VALUES (7, ?, 1, 20, 1, 12)", {c.cola});
    dialogs->clear();
    TfrmRelMateriaisUsados t(c.codos);
    QVERIFY(!dialogs->contains(kFaltaEndereco));
    dialogs->answers = {false, false, true, true};
    t.btnImprimir->click();
    QCOMPARE(impressos.size(), 1);
    const QStringList &p = impressos[0].paginas.first();
    QCOMPARE(p[7].trimmed(), QStringLiteral("MATERIA-PRIMA A SER UTILIZADA DO CARREGAMENTO: %1 - VIAGEM NORTE").arg(c.lote));
    terminaNaColuna(p[9], 71, "Quantidade");
    naColuna(p[9], 73, "Predio");
    naColuna(p[9], 79, "Rua");
    naColuna(p[9], 85, "Nivel");
    naColuna(p[9], 91, "Apto");
    // Building 1 (COLA) before building 2 (MADEIRA).
    naColuna(p[11], 15, "COLA");
    terminaNaColuna(p[11], 71, "3,500");
    naColuna(p[11], 73, "1 ");
    naColuna(p[11], 79, "20 ");
    naColuna(p[11], 85, "1 ");
    naColuna(p[11], 91, "12");
    naColuna(p[12], 15, "MADEIRA");
    terminaNaColuna(p[12], 71, "23,000");
    naColuna(p[12], 91, "41");
    QCOMPARE(p[13], QString());
}

// 'Imprimir "OS"' of the generated orders prints the chosen order (it used to
// ask and print nothing); with no order, the error.
void TstImpressoesProducao::geradorImprimeOS()
{
    TfrmGeradorOS vazio;
    vazio.setAttribute(Qt::WA_DeleteOnClose, false);
    vazio.ImprimirOS();
    QCOMPARE(dialogs->last(), QString("Não há OS selecionada."));
    QCOMPARE(dialogs->shown.last().kind, Dialogs::Kind::Error);

    const Carga c = geraCarga();
    TfrmGeradorOS gerador;
    gerador.setAttribute(Qt::WA_DeleteOnClose, false);
    UiTest::show(&gerador);
    gerador.grdOS->selectRow(0);
    dialogs->clear();
    dialogs->answers = {false};
    gerador.ImprimirOS();
    QCOMPARE(dialogs->shown.first().text, QString("Deseja imprimir essa OS?"));
    QCOMPARE(impressos.size(), 0);
    dialogs->answers = {true, true, false, true, false};
    gerador.ImprimirOS();
    QCOMPARE(impressos.size(), 2);
    QVERIFY(impressos[0].paginas.first()[7].contains(QStringLiteral("ITENS A SEREM FABRICADOS DO CARREGAMENTO:%1").arg(c.lote)));
    QVERIFY(impressos[1].paginas.first()[7].contains(QStringLiteral("MATERIA-PRIMA A SER UTILIZADA NO CARREGAMENTO: %1").arg(c.lote)));
    QCOMPARE(Db::scalar("SELECT status FROM cados WHERE codos = ?", {c.codos}).toString(), QString("A"));
}

// First generation: the components come from its own tables, and a raw
// material's address is found under its linked stock product.
void TstImpressoesProducao::osPrimeiraGeracao()
{
    Db::exec("UPDATE cadparametos SET UsaMontagemNova = 'N'");
    const int mesa = produto(QStringLiteral("MESA"), QStringLiteral("N"));
    const int cadeira = produto(QStringLiteral("CADEIRA"), QStringLiteral("N"));
    const int madeiraProd = produto(QStringLiteral("MADEIRA EM ESTOQUE"), QStringLiteral("S"));
    auto inacabado = [](const char *d) {
        return Db::exec("INSERT INTO cadprodinacabado (descricao, unidade) VALUES (?, 'PC')", {d}).lastInsertId().toInt();
    };
    const int tampo = inacabado("TAMPO"), pe = inacabado("PE");
    const int madeira = Db::exec("INSERT INTO cadmateriaprima (descricao, unidade, codprod, codendereco, qt)"
                                 " VALUES ('MADEIRA', 'M3', ?, 8, 100)", {madeiraProd}).lastInsertId().toInt();
    const int cola = Db::exec("INSERT INTO cadmateriaprima (descricao, unidade, codprod, qt) VALUES ('COLA', 'L', NULL, 100)")
                         .lastInsertId()
                         .toInt();
    estruturas(mesa, cadeira, tampo, pe, madeira, cola);
    // The address row names the stock product, not the raw material's own code.
    Db::exec("INSERT INTO cadendereco (codendereco, codprod, predio, rua, nivel, apto) VALUES (8, ?, 3, 1, 2, 9)", {madeiraProd});
    DadosLote d;
    d.lote = QStringLiteral("LESTE");
    const int lote = GravaLote(d);
    Db::exec("INSERT INTO pedido (numped, codcli, lote, vlliquido) VALUES (41, 1, ?, 10)", {lote});
    Db::exec("INSERT INTO pedidoitens (numped, codprod, qt, lote) VALUES (41, ?, 1, ?)", {mesa, lote});
    const DadosOS os = LeDadosOS(Geracao::Primeira, GeraOS(Geracao::Primeira, lote, false));
    QCOMPARE(os.lote, QString("LESTE"));
    QCOMPARE(os.inacabados.size(), 2);
    QCOMPARE(os.inacabados[0].value("descricao").toString(), QString("PE"));
    QCOMPARE(os.inacabados[0].value("und").toString(), QString("PC"));
    QCOMPARE(os.materias.size(), 2);
    QCOMPARE(os.materias[1].value("codigo").toInt(), madeira);
    QCOMPARE(os.materias[1].value("und").toString(), QString("M3"));
    QCOMPARE(os.enderecos.size(), 1);
    QCOMPARE(os.enderecos[0].value("codigo").toInt(), madeira);
    QCOMPARE(os.enderecos[0].value("apto").toInt(), 9);
    QVERIFY(os.faltaEndereco());   // COLA has none
}

void TstImpressoesProducao::controleListas_data()
{
    QTest::addColumn<Geracao>("geracao");
    QTest::addColumn<QStringList>("finais");   // "description qt"
    QTest::newRow("atual") << Geracao::Atual << QStringList{"CADEIRA 3,000", "MESA 2,500"};
    QTest::newRow("primeira") << Geracao::Primeira
                              << QStringList{"CADEIRA 3,000", "LIXO 0,000", "MADEIRA -4,000", "MESA 2,500"};
}

// The control screen's lists of a sheet: unfinished products and raw
// materials summed through the bills of the generation, and the final
// products (the current generation leaves out sums of 0 and below).
void TstImpressoesProducao::controleListas()
{
    QFETCH(Geracao, geracao);
    QFETCH(QStringList, finais);
    const int mesa = produto(QStringLiteral("MESA"), QStringLiteral("N"));
    const int cadeira = produto(QStringLiteral("CADEIRA"), QStringLiteral("N"));
    const int lixo = produto(QStringLiteral("LIXO"), QStringLiteral("N"));
    const int madeiraProd = produto(QStringLiteral("MADEIRA"), QStringLiteral("S"), 0, QStringLiteral("M3"));
    int tampo, pe, madeira, cola;
    if (geracao == Geracao::Atual) {
        tampo = produto(QStringLiteral("TAMPO"), QStringLiteral("I"), 0, QStringLiteral("PC"));
        pe = produto(QStringLiteral("PE"), QStringLiteral("I"), 0, QStringLiteral("PC"));
        madeira = madeiraProd;
        cola = produto(QStringLiteral("COLA"), QStringLiteral("S"), 0, QStringLiteral("L"));
    } else {
        auto inacabado = [](const char *d) {
            return Db::exec("INSERT INTO cadprodinacabado (descricao, unidade) VALUES (?, 'PC')", {d}).lastInsertId().toInt();
        };
        auto materia = [](const char *d, const char *u, int codprod) {
            return Db::exec("INSERT INTO cadmateriaprima (descricao, unidade, codprod) VALUES (?, ?, ?)", {d, u, codprod})
                .lastInsertId()
                .toInt();
        };
        tampo = inacabado("TAMPO");
        pe = inacabado("PE");
        madeira = materia("MADEIRA", "M3", madeiraProd);
        cola = materia("COLA", "L", 0);
    }
    estruturas(mesa, cadeira, tampo, pe, madeira, cola);
    const int ficha = Db::exec("INSERT INTO producao (dtproducao) VALUES (CURRENT_DATE)").lastInsertId().toInt();
    // MESA on two lines (2 + 0,5), a product entered and taken back, and a
    // raw material consumed (a negative line, as a posting writes it).
    const QList<QPair<int, double>> linhasFicha{{mesa, 2.0}, {cadeira, 3.0}, {mesa, 0.5}, {lixo, 1.0}, {lixo, -1.0}, {madeiraProd, -4.0}};
    for (const auto &[cod, qt] : linhasFicha)
        Db::exec("INSERT INTO producaoitens (codproducao, codprod, qt) VALUES (?, ?, ?)", {ficha, cod, qt});

    std::unique_ptr<TelaControleMateriais> t;
    if (geracao == Geracao::Atual)
        t = std::make_unique<TfrmControleMateriaisNovo>(ficha);
    else
        t = std::make_unique<TfrmControleMaterias>(ficha);
    UiTest::show(t.get());
    QCOMPARE(t->PageControl1->currentWidget(), t->grdMateria);
    auto linhas = [](GradeLista *g) {
        QStringList r;
        for (int i = 0; i < g->quantidade(); ++i)
            r << g->modelo()->texto(i, 1) + " " + g->modelo()->texto(i, g->modelo()->columnCount() - 1);
        return r;
    };
    auto und = [](GradeLista *g, int linha) { return g->modelo()->texto(linha, 2); };
    // TAMPO: 2,5 x 2 + 3 x 1; PE: 2,5; MADEIRA: 8 x 3 + 2,5 x 1; COLA: 8 x 0,5.
    QCOMPARE(linhas(t->grdInacabados), (QStringList{"PE 2,500", "TAMPO 8,000"}));
    QCOMPARE(und(t->grdInacabados, 0), QString("PC"));
    QCOMPARE(linhas(t->grdMateria), (QStringList{"COLA 4,000", "MADEIRA 26,500"}));
    QCOMPARE(und(t->grdMateria, 1), QString("M3"));
    QCOMPARE(t->grdMateria->modelo()->registro(1).value("codigo").toInt(), madeira);
    QCOMPARE(linhas(t->grdFinais), finais);
}

// The raw-material print goes on with the final products; the other two
// print their own list under their titles.
void TstImpressoesProducao::controleImpressoes()
{
    ListasControle l;
    l.materias << registro({{"codigo", 30}, {"descricao", QStringLiteral("MADEIRA")}, {"und", QStringLiteral("M3")}, {"qt", 26.5}});
    l.inacabados << registro({{"codigo", 20}, {"descricao", QStringLiteral("TAMPO")}, {"und", QStringLiteral("PC")}, {"qt", 8.0}});
    l.finais << registro({{"codigo", 10}, {"descricao", QStringLiteral("MESA")}, {"und", QStringLiteral("UN")}, {"qt", 2.5}})
             << registro({{"codigo", 11}, {"descricao", QStringLiteral("CADEIRA")}, {"und", QStringLiteral("UN")}, {"qt", 3.0}});
    TextPrinter a, b, c;
    ImprimeControleMateria(a, l);
    ImprimeControleInacabados(b, l);
    ImprimeControleFinais(c, l);
    QCOMPARE(impressos.size(), 3);
    const QStringList titulos{"Relacao de Materias-Prima", "Relacao de Produtos Inacabados", "Relacao de Produtos"};
    for (int i = 0; i < 3; ++i) {
        const QStringList &p = impressos[i].paginas.first();
        QCOMPARE(p[0].trimmed(), titulos[i]);
        naColuna(p[2], 1, "Codigo");
        naColuna(p[2], 10, "Descricao");
        naColuna(p[2], 70, "UND");
        terminaNaColuna(p[2], 90, "QTDE");
        QCOMPARE(p[3], QString(96, '-'));
    }
    const QStringList &m = impressos[0].paginas.first();
    naColuna(m[4], 1, "30");
    naColuna(m[4], 10, "MADEIRA");
    naColuna(m[4], 70, "M3");
    terminaNaColuna(m[4], 90, "26,500");
    QCOMPARE(m[5], QString());
    QCOMPARE(m[6], QString());
    QCOMPARE(m[7].trimmed(), QString("Relacao de Produtos"));
    naColuna(m[8], 10, "Descricao");
    QCOMPARE(m[9], QString(96, '-'));
    naColuna(m[10], 10, "MESA");
    terminaNaColuna(m[10], 90, "2,500");
    naColuna(m[11], 10, "CADEIRA");
    QCOMPARE(m[12], QString());
    naColuna(impressos[1].paginas.first()[4], 10, "TAMPO");
    naColuna(impressos[2].paginas.first()[4], 10, "MESA");
    naColuna(impressos[2].paginas.first()[5], 10, "CADEIRA");
}

void TstImpressoesProducao::controleListaVaziaAvisa_data()
{
    QTest::addColumn<QString>("botao");
    QTest::addColumn<QString>("aviso");
    QTest::newRow("matéria-prima") << "btnMateria" << kSemMateriaControle;
    QTest::newRow("inacabados") << "btnInacabado" << kSemInacabadoControle;
    QTest::newRow("finais") << "btnFinal" << kSemProdutosControle;
}

// An empty list warns and prints nothing; the other lists still print.
void TstImpressoesProducao::controleListaVaziaAvisa()
{
    QFETCH(QString, botao);
    QFETCH(QString, aviso);
    // A sheet with a product that has no bill: no raw material, no
    // unfinished product; its line taken back: no final product either.
    const int avulso = produto(QStringLiteral("AVULSO"), QStringLiteral("N"));
    const int ficha = Db::exec("INSERT INTO producao (dtproducao) VALUES (CURRENT_DATE)").lastInsertId().toInt();
    Db::exec("INSERT INTO producaoitens (codproducao, codprod, qt) VALUES (?, ?, 1), (?, ?, -1)", {ficha, avulso, ficha, avulso});
    TfrmControleMateriaisNovo t(ficha);
    UiTest::show(&t);
    UiTest::child<QPushButton>(&t, botao)->click();
    QCOMPARE(dialogs->last(), aviso);
    QCOMPARE(dialogs->shown.last().caption, QString("Atenção"));
    QCOMPARE(impressos.size(), 0);
}

// Rows run from line 5 to line 65 and go on from line 5 of the next page,
// also when the final products follow the raw materials.
void TstImpressoesProducao::controleQuebraDePagina()
{
    ListasControle l;
    for (int i = 1; i <= 60; ++i)
        l.materias << registro({{"codigo", i}, {"descricao", QStringLiteral("MP %1").arg(i)}, {"und", QStringLiteral("UN")}, {"qt", 1.0}});
    for (int i = 1; i <= 3; ++i)
        l.finais << registro({{"codigo", 100 + i}, {"descricao", QStringLiteral("PF %1").arg(i)}, {"und", QStringLiteral("UN")}, {"qt", 1.0}});
    TextPrinter rd;
    ImprimeControleMateria(rd, l);
    const QList<QStringList> &pags = impressos[0].paginas;
    QCOMPARE(pags.size(), 2);
    naColuna(pags[0][4], 10, "MP 1 ");
    naColuna(pags[0][63], 10, "MP 60");
    // The last raw material on line 64: the final products' title on 67 is
    // past the page, so it is on line 5 of the next one, heads and rule below.
    QCOMPARE(pags[1][0].trimmed(), QString("Relacao de Materias-Prima"));
    QCOMPARE(pags[1][4].trimmed(), QString("Relacao de Produtos"));
    naColuna(pags[1][5], 1, "Codigo");
    QCOMPARE(pags[1][6], QString(96, '-'));
    naColuna(pags[1][7], 10, "PF 1");
    naColuna(pags[1][9], 10, "PF 3");

    impressos.clear();
    l.materias.clear();
    for (int i = 1; i <= 62; ++i)
        l.inacabados << registro({{"codigo", i}, {"descricao", QStringLiteral("PI %1").arg(i)}, {"und", QStringLiteral("UN")}, {"qt", 1.0}});
    TextPrinter rd2;
    ImprimeControleInacabados(rd2, l);
    QCOMPARE(impressos[0].paginas.size(), 2);
    naColuna(impressos[0].paginas[0][64], 10, "PI 61");
    naColuna(impressos[0].paginas[1][4], 10, "PI 62");
    QCOMPARE(impressos[0].paginas[1][2].left(6), QString("Codigo"));
}

void TstImpressoesProducao::fichaAbreControle_data()
{
    QTest::addColumn<Geracao>("geracao");
    QTest::newRow("atual") << Geracao::Atual;
    QTest::newRow("primeira") << Geracao::Primeira;
}

// "Rel. de Produção": with no line the warning; else the control screen of
// the sheet's generation, on the sheet.
void TstImpressoesProducao::fichaAbreControle()
{
    QFETCH(Geracao, geracao);
    const int mesa = produto(QStringLiteral("MESA"), QStringLiteral("N"));
    const std::unique_ptr<TelaFicha> tela = abreFicha(geracao);
    QApplication::setActiveWindow(tela.get());
    QVERIFY(QTest::qWaitForWindowActive(tela.get()));
    tela->btnRelProducao->click();
    QCOMPARE(dialogs->last(), QString("Não existem itens digitados."));
    tela->btnNovo->click();
    UiTest::type(tela->edtCodProd, QString::number(mesa));
    UiTest::type(tela->edtQtde, QStringLiteral("2"));
    tela->btnInserir->click();
    QCOMPARE(tela->grdItens->quantidade(), 1);
    bool visto = false;
    QString titulo;
    int finais = -1;
    UiTest::quandoAberta<TelaControleMateriais>(
        [&](TelaControleMateriais *c) {
            titulo = c->windowTitle();
            finais = c->grdFinais->quantidade();
            c->btnSair->click();
        },
        &visto);
    tela->btnRelProducao->click();
    QVERIFY(visto);
    QCOMPARE(titulo, geracao == Geracao::Atual ? QString("Controle de Materiais - NOVO") : QString("Controle de Materiais"));
    QCOMPARE(finais, 1);
    tela->btnCancelar->click();
}

void TstImpressoesProducao::fichaProcuraProduto_data()
{
    QTest::addColumn<Geracao>("geracao");
    QTest::addColumn<QString>("titulo");
    QTest::newRow("atual") << Geracao::Atual << "Procura Produtos";
    QTest::newRow("primeira") << Geracao::Primeira << "Procura de Produtos";
}

// An unknown code opens the search: it lists the final products for resale
// whose description starts with the typed text; Enter writes the code back
// and the sheet checks it.
void TstImpressoesProducao::fichaProcuraProduto()
{
    QFETCH(Geracao, geracao);
    QFETCH(QString, titulo);
    const int mesa = produto(QStringLiteral("MESA REDONDA"), QStringLiteral("N"));
    produto(QStringLiteral("MESA QUADRADA"), QStringLiteral("N"));
    produto(QStringLiteral("MESA TAMPO"), QStringLiteral("I"));
    produto(QStringLiteral("MESA PARAFUSO"), QStringLiteral("S"));
    const int foraDeRevenda = produto(QStringLiteral("MESA ANTIGA"), QStringLiteral("N"));
    Db::exec("UPDATE cadprod SET revenda = 'N' WHERE codprod = ?", {foraDeRevenda});
    produto(QStringLiteral("CADEIRA"), QStringLiteral("N"));
    const std::unique_ptr<TelaFicha> tela = abreFicha(geracao);
    QApplication::setActiveWindow(tela.get());
    QVERIFY(QTest::qWaitForWindowActive(tela.get()));
    tela->btnNovo->click();
    bool visto = false;
    QString tituloVisto;
    int todos = 0;
    QStringList oferecidos;
    UiTest::quandoAberta<TfrmProcProd>(
        [&](TfrmProcProd *p) {
            tituloVisto = p->windowTitle();
            todos = p->list()->rowCount();
            QTest::keyClicks(p->edtPesquisa, "MESA ");
            for (int i = 0; i < p->list()->rowCount(); ++i)
                oferecidos << p->list()->valueAt(i, "descricao").toString();
            QTest::keyClick(p->edtPesquisa, Qt::Key_Down);
            p->DBGrid1->selectRow(1);
            QTest::keyClick(p->DBGrid1, Qt::Key_Return);
        },
        &visto);
    UiTest::type(tela->edtCodProd, QStringLiteral("99999"));
    sai(tela->edtCodProd);
    QVERIFY(visto);
    QCOMPARE(tituloVisto, titulo);
    QCOMPARE(todos, 3);   // at open: every final product for resale
    QCOMPARE(oferecidos, (QStringList{"MESA QUADRADA", "MESA REDONDA"}));
    QCOMPARE(tela->edtCodProd->text(), QString::number(mesa));
    QCOMPARE(tela->lblDescricao->text(), QString("MESA REDONDA"));
    QVERIFY(tela->btnInserir->isEnabled());
    tela->btnCancelar->click();
}

QTEST_MAIN(TstImpressoesProducao)
#include "tst_impressoesproducao.moc"
