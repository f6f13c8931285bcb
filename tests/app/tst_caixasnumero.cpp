#include "tests/app/telasregistradas.h"
#include "fiscal/layoutnf.h"
#include "platform/leituranumeros.h"
#include "platform/routines.h"
#include "platform/system.h"
#include "platform/textointeiro.h"
#include "shell/gradeedicao.h"
#include "shell/screenregistry.h"
#include "shell/session.h"
#include "tests/common/recordingdialogs.h"
#include "tests/common/testdb.h"
#include "tests/common/uitest.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QSet>
#include <QTableView>
#include <QTreeView>
#include <QTimer>
#include <QTest>

#include <cmath>
#include <functional>
#include <optional>

namespace {

// The inputs a person types into number boxes, and what each kind of box
// makes of them: a value, or nothing (refused, naming the field). "Money"
// is any box at two decimals (one at fewer refuses the decimals it does not
// keep), "fine" a measure at three or more (weights in grams, rates,
// indexes, quantities: a single point is its comma), "fine money" money at
// three or more (a point groups thousands; a single point that groups none
// is refused), "whole" a whole number.
struct Esperado
{
    const char *texto;
    std::optional<double> dinheiro, fino, dinheiroFino, inteiro;
    bool negativo = false;   // the value is negative: only boxes that take one read it
};

const std::optional<double> recusa;

const Esperado kEntradas[] = {
    {"5.000,00", 5000.0, 5000.0, 5000.0, 5000.0},
    {"1.234,5", 1234.5, 1234.5, 1234.5, recusa},
    {"1.234", 1234.0, 1.234, 1234.0, 1234.0},
    {"2.5", 2.5, 2.5, recusa, recusa},
    {"2,5", 2.5, 2.5, 2.5, recusa},
    {"0,250", 0.25, 0.25, 0.25, recusa},
    {"-0,01", -0.01, -0.01, -0.01, recusa, true},
    {"10,005", recusa, 10.005, 10.005, recusa},
    {"1e15", recusa, recusa, recusa, recusa},
    {"1000000000000000", recusa, recusa, recusa, recusa},
    {"abc", recusa, recusa, recusa, recusa},
    {"", 0.0, 0.0, 0.0, 0.0},
    // What the key filters leave of the table when typed: letters and a
    // minus the box does not take are dropped (with a beep), nothing else.
    {"115", 115.0, 115.0, 115.0, 115.0},
    {"0,01", 0.01, 0.01, 0.01, recusa},
};

const Esperado *esperadoDe(const QString &texto)
{
    for (const Esperado &e : kEntradas)
        if (texto == QLatin1String(e.texto))
            return &e;
    return nullptr;
}

// What the box of `regra` reads from `texto` (nullopt: refused).
std::optional<double> esperado(const QString &texto, const RegraNumero &regra, bool *conhecido)
{
    const Esperado *e = esperadoDe(texto);
    *conhecido = e != nullptr;
    if (!e)
        return recusa;
    if (e->negativo && !regra.negativo)
        return recusa;
    // A whole number past its range (a count of up to 999, a rate of 100)
    // is refused, as one past a ceiling.
    if (regra.tipo == TipoNumero::Inteiro) {
        if (e->inteiro && (*e->inteiro > double(regra.maximo) || *e->inteiro < double(regra.minimo)))
            return recusa;
        return e->inteiro;
    }
    // A box with a ceiling of its own (a percentage's 100) refuses more.
    const auto teto = [&regra](std::optional<double> v) {
        if (v && regra.teto > 0 && std::llround(std::fabs(*v) * std::pow(10.0, regra.casas)) > regra.teto)
            return recusa;
        return v;
    };
    if (regra.casas >= 3)
        return teto(regra.pontoDecimal ? e->fino : e->dinheiroFino);
    // A box that keeps fewer decimals than money (a count shown "####0")
    // reads the text as money does and refuses what has more decimals than
    // it keeps ("2,5" in a box of none).
    const std::optional<double> v = e->dinheiro;
    if (v && regra.casas < 2) {
        const double escala = std::pow(10.0, regra.casas);
        if (std::llround(*v * 100.0) != std::llround(*v * escala) * std::llround(100.0 / escala))
            return recusa;
    }
    return teto(v);
}

// The text typed keys leave: the letters of the table and a minus where the
// box took none are dropped; digits, the comma and points stay as typed,
// but in a box whose mask has only digits' places (a year's "0000"), which
// takes digits alone.
QString filtrado(const QString &texto, const QLineEdit *caixa)
{
    const QString mascara = caixa->inputMask().section(QLatin1Char(';'), 0, 0);
    bool soDigitos = !mascara.isEmpty();
    for (QChar c : mascara)
        soDigitos = soDigitos && (c == QLatin1Char('0') || c == QLatin1Char('9'));
    QString r;
    for (QChar c : texto)
        if (c.isDigit() || (!soDigitos && (c == QLatin1Char(',') || c == QLatin1Char('.') || c == QLatin1Char('-'))))
            r += c;
    return r;
}

// A caption as the person reads it, for comparing a box's name with the
// screen's texts: no '&' mnemonic, no trailing ':' or dots, blanks
// simplified ("&Valor ICMS.....:" reads "Valor ICMS").
QString comoVisto(QString t)
{
    t.replace(QLatin1String("&&"), QString(QChar(0xE000)));
    t.remove(QLatin1Char('&'));
    t.replace(QChar(0xE000), QLatin1Char('&'));
    t = t.simplified();
    while (t.endsWith(QLatin1Char(':')) || t.endsWith(QLatin1Char('.')))
        t = t.chopped(1).simplified();
    return t;
}

// Every text a screen shows that can name a box: its labels, its group
// boxes' titles (a box captioned by its frame), its check boxes' texts (a
// box a check box turns on) and the heads of its grids' columns (a box that
// edits a grid's cell).
QSet<QString> textosDaTela(const QWidget *tela)
{
    QSet<QString> t;
    for (const QLabel *l : tela->findChildren<QLabel *>())
        t.insert(comoVisto(l->text()));
    for (const QGroupBox *g : tela->findChildren<QGroupBox *>())
        t.insert(comoVisto(g->title()));
    // A check box that turns a box on ("Filtrar por Banco") names it.
    for (const QCheckBox *c : tela->findChildren<QCheckBox *>())
        t.insert(comoVisto(c->text()));
    for (const QAbstractItemView *v : tela->findChildren<QAbstractItemView *>()) {
        if (!qobject_cast<const QTableView *>(v) && !qobject_cast<const QTreeView *>(v))
            continue;
        if (const QAbstractItemModel *m = v->model())
            for (int c = 0; c < m->columnCount(); ++c)
                t.insert(comoVisto(m->headerData(c, Qt::Horizontal).toString()));
    }
    t.remove(QString());
    return t;
}

// Whether `nome` names the box as the person sees it: a text of its screen,
// its own placeholder (a box with no caption), or, in a grid of boxes, its
// line's label and its column's head joined by " - " ("CFOP - Coluna").
bool nomeVisto(const QString &nome, const QLineEdit *caixa, const QSet<QString> &textos)
{
    const QString n = comoVisto(nome);
    if (n.isEmpty())
        return false;
    if (textos.contains(n) || n == comoVisto(caixa->placeholderText()))
        return true;
    const int traco = n.lastIndexOf(QLatin1String(" - "));
    return traco > 0 && textos.contains(comoVisto(n.left(traco))) && textos.contains(comoVisto(n.mid(traco + 3)));
}

// The percentages whose business lets them pass 100 (or fall below 0):
// each declared so on purpose, with its range. Any other box whose label
// holds "%" takes 0 to 100 (or less, where its column writes less).
struct PercentualAlem
{
    const char *tela;    // the registered screen
    const char *caixa;   // the box's object name, or a grid's column
    double maior;        // the largest value (0: what the column keeps)
    bool negativo;       // takes as far below zero
    const char *porque;
};

const PercentualAlem kPercentuaisAlem100[] = {
    {"TfrmCalculoDeCustos", "edtpercipi", 0, false, "IPI: a tabela tem alíquotas acima de 100"},
    {"TfrmCalculoDeCustos", "edtperlucro", 0, true,
     "margem sobre o preço de venda: calculada de um preço abaixo do custo é um prejuízo de qualquer tamanho"},
    {"TfrmCalculoDeCustos", "edtperclucromenorpreco", 0, true, "margem no menor preço, só calculada"},
    {"TfrmCustos", "edtMargemAC", 0, false, "margem sobre o custo (markup): 200 % triplica o custo"},
    {"TfrmCustos", "MargemPrBruto", 0, false, "margem sobre o custo (markup)"},
    {"TfrmCustos", "edtmargemdelucro", 0, false, "margem sobre o custo (markup)"},
    {"TfrmEdicaoNFSaida", "edtPerIpi", 0, false, "IPI: a tabela tem alíquotas acima de 100"},
    {"TfrmEdicaoNFSaida", "aliqipi", kMaiorTaxaIPIImpressa, false,
     "IPI da linha: a tabela tem alíquotas acima de 100; a mesma faixa do \"% IPI\" da nota, até o que a coluna da nota"
     " impressa mostra"},
    {"TfrmEntMercadoria", "edtIpi", 0, false, "IPI: a tabela tem alíquotas acima de 100"},
    {"TfrmParametros", "edtmglucro", 0, false, "margem sobre o custo (markup) dos produtos folheados"},
    {"TfrmParametros", "edtmglucroAcessorio", 0, false, "margem sobre o custo (markup) dos acessórios"},
    {"TfrmParametros", "edtmglucroBruto", 0, false, "margem sobre o custo (markup) dos produtos brutos"},
    {"TfrmNotaFiscal", "edtItemAliqIPI", kMaiorTaxaIPIImpressa, false,
     "IPI: a tabela tem alíquotas acima de 100; até o que a coluna da nota impressa mostra"},
};

const PercentualAlem *percentualAlem(const QString &tela, const QString &caixa)
{
    for (const PercentualAlem &p : kPercentuaisAlem100)
        if (tela == QLatin1String(p.tela) && caixa == QLatin1String(p.caixa))
            return &p;
    return nullptr;
}

// Whether a box's name holds "%": a percentage.
bool nomeDePercentual(const QString &nome)
{
    return nome.contains(QLatin1Char('%'));
}

// `unidades` at `casas` decimals as typed ("100,01", "-0,01").
QString digitado(qint64 unidades, int casas)
{
    const bool negativo = unidades < 0;
    const qint64 a = negativo ? -unidades : unidades;
    qint64 p = 1;
    for (int i = 0; i < casas; ++i)
        p *= 10;
    QString t = QString::number(a / p);
    if (casas > 0)
        t += QLatin1Char(',') + QString::number(a % p).rightJustified(casas, QLatin1Char('0'));
    return negativo ? QLatin1Char('-') + t : t;
}

// The range a percentage's rule takes, in units of its last decimal; no end
// where it takes what the column keeps.
void faixaDe(const RegraNumero &r, std::optional<qint64> &menor, std::optional<qint64> &maior)
{
    if (r.tipo == TipoNumero::Inteiro) {
        menor = r.minimo;
        maior = r.maximo;
        return;
    }
    if (r.teto > 0)
        maior = r.teto;
    if (!r.negativo)
        menor = 0;
    else if (r.teto > 0)
        menor = -r.teto;
}

// One percentage (a box, or a grid's column named `nome`, read by `le`,
// which gives nothing when the box cut the text): declared one,
// and refusing what passes its range naming it. 0 to 100 unless listed
// above with its wider range.
void conferePercentual(const QString &tela, const QString &caixa, const QString &nome,
                       const std::optional<RegraNumero> &regra,
                       const std::function<std::optional<LeituraNumero>(const QString &)> &le, QStringList &problemas,
                       QSet<QString> &vistos)
{
    const QString onde = QStringLiteral("%1 (\"%2\")").arg(caixa, nome);
    if (!regra || !regra->percentagem) {
        problemas << onde + QStringLiteral(": o rótulo tem \"%\" e a caixa não é declarada percentual");
        return;
    }
    const RegraNumero &r = *regra;
    const int casas = r.tipo == TipoNumero::Inteiro ? 0 : r.casas;
    qint64 escala = 1;
    for (int i = 0; i < casas; ++i)
        escala *= 10;
    std::optional<qint64> menor, maior;
    faixaDe(r, menor, maior);
    const auto fim = [casas](const std::optional<qint64> &u) {
        return u ? digitado(*u, casas) : QStringLiteral("o que a coluna guarda");
    };
    const PercentualAlem *alem = percentualAlem(tela, caixa);
    if (alem)
        vistos.insert(tela + QLatin1Char('/') + caixa);
    const bool comum = menor && *menor >= 0 && maior && *maior > 0 && *maior <= 100 * escala;
    if (!comum && !alem) {
        problemas << onde + QStringLiteral(": percentual de %1 a %2 sem constar da lista dos que passam de 100")
                                .arg(fim(menor), fim(maior));
        return;
    }
    if (alem) {
        const qint64 quer = std::llround(alem->maior * double(escala));
        if (maior.value_or(0) != quer || r.negativo != alem->negativo)
            problemas << onde + QStringLiteral(": declarado de %1 a %2; a lista diz até %3%4")
                                    .arg(fim(menor), fim(maior), alem->maior > 0 ? digitado(quer, casas) : fim({}),
                                         alem->negativo ? QStringLiteral(", com negativos") : QString())
                                    + QStringLiteral(" (") + QString::fromUtf8(alem->porque) + QLatin1Char(')');
    }
    QString nomeNaMensagem = nome.trimmed();
    while (nomeNaMensagem.endsWith(QLatin1Char(':')) || nomeNaMensagem.endsWith(QLatin1Char('.')))
        nomeNaMensagem.chop(1);
    nomeNaMensagem = QLatin1Char('"') + nomeNaMensagem.trimmed() + QLatin1Char('"');
    // Refused, naming the box: 100,01 and -0,01 on every common one; one
    // past its own ends on any.
    QStringList recusados;
    if (comum)
        recusados << QStringLiteral("100,01") << QStringLiteral("-0,01");
    if (maior)
        recusados << digitado(*maior + 1, casas);
    if (menor)
        recusados << digitado(*menor - 1, casas);
    recusados.removeDuplicates();
    for (const QString &t : std::as_const(recusados)) {
        const std::optional<LeituraNumero> l = le(t);
        if (!l) {
            problemas << onde + QStringLiteral(": cortou \"%1\" (uma caixa de número nunca corta)").arg(t);
            continue;
        }
        if (l->ok)
            problemas << onde + QStringLiteral(": aceitou \"%1\"").arg(t);
        else if (!l->mensagem.contains(nomeNaMensagem))
            problemas << onde + QStringLiteral(": a recusa de \"%1\" não nomeia a caixa: %2").arg(t, l->mensagem);
    }
    // Its ends are taken, and one of a wider range takes what passes 100.
    if (alem)
        if (const std::optional<LeituraNumero> l = le(QStringLiteral("100,01")); l && !l->ok)
            problemas << onde + QStringLiteral(": recusou \"100,01\" (%1): %2").arg(QString::fromUtf8(alem->porque), l->mensagem);
    for (const std::optional<qint64> &u : {menor, maior})
        if (u) {
            const std::optional<LeituraNumero> l = le(digitado(*u, casas));
            if (!l || !l->ok)
                problemas << onde + QStringLiteral(": recusou \"%1\": %2")
                                        .arg(digitado(*u, casas), l ? l->mensagem : QStringLiteral("não cabe na caixa"));
        }
}

} // namespace

// Every number box of every screen the program registers: typed or pasted,
// each input of the table reads as the value its kind gives it, or is
// refused with a message naming the field. No box turns a typed amount into
// another one (the key filter keeps the points and the comma as typed).
class TstCaixasNumero : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(TelasRegistradas::Prepara(QStringLiteral("tst_caixasnumero")) > 10);
    }

    void cleanupTestCase()
    {
        // Across every screen, a fair number of boxes was found: the walk
        // cannot pass by finding none.
        QVERIFY2(m_caixas > 100, qPrintable(QString::number(m_caixas)));
        QVERIFY2(m_telasComCaixas > 20, qPrintable(QString::number(m_telasComCaixas)));
        // The walk found the percentages, and every one listed as passing
        // 100 is still a box of its screen.
        QVERIFY2(m_percentuais > 40, qPrintable(QString::number(m_percentuais)));
        QStringList sumidos;
        for (const PercentualAlem &p : kPercentuaisAlem100)
            if (!m_alemVistos.contains(QLatin1String(p.tela) + QLatin1Char('/') + QLatin1String(p.caixa)))
                sumidos << QLatin1String(p.tela) + QLatin1Char('/') + QLatin1String(p.caixa);
        QVERIFY2(sumidos.isEmpty(), qPrintable(sumidos.join(QStringLiteral(", "))));
    }

    void cadaCaixa_data()
    {
        QTest::addColumn<QString>("classe");
        for (const QString &c : ScreenRegistry::registered())
            QTest::newRow(qPrintable(c)) << c;
    }

    void cadaCaixa()
    {
        QFETCH(QString, classe);
        RecordingDialogs dialogs;
        dialogs.defaultAnswer = false;
        QStringList problemas;
        int caixas = 0;
        TelasRegistradas::Abre(classe, [&](QDialog *d) {
            // A window a box opens while typed into (a search) is closed and
            // said, so the walk never waits on it.
            QTimer intruso;
            intruso.setInterval(50);
            connect(&intruso, &QTimer::timeout, this, [&] {
                auto *outra = qobject_cast<QDialog *>(QApplication::activeModalWidget());
                if (outra && outra != d) {
                    problemas << QStringLiteral("digitar abriu a janela %1").arg(outra->objectName());
                    outra->reject();
                }
            });
            intruso.start();
            const QSet<QString> textos = textosDaTela(d);
            QStringList semNome;
            for (QLineEdit *e : d->findChildren<QLineEdit *>()) {
                RegraNumero regra;
                QString campo;
                if (!CampoNumeroDeclarado(e, &regra, &campo))
                    continue;
                ++caixas;
                // Every refusal names the box as its screen shows it: the
                // name it is declared with is one of the screen's texts.
                if (!nomeVisto(campo, e, textos))
                    semNome << QStringLiteral("%1 (\"%2\")").arg(e->objectName(), campo);
                confere(e, regra, campo, problemas);
            }
            // Every box whose label holds "%", or that writes or shows a
            // rate's column (aliq*, perc*, taxa*, reducao*: "Aliq. ICMS"
            // holds no "%"), declared or not (one read as a number
            // undeclared is said by tst_telas), and every number column of
            // an editing grid whose head holds it or that is a rate's.
            for (QLineEdit *e : d->findChildren<QLineEdit *>()) {
                const QString nome = NomeDoCampo(e);
                if (!nomeDePercentual(nome) && !nomeDePercentual(RotuloDaCaixa(e)) && !ColunaDeTaxa(ColunaDaCaixa(e)))
                    continue;
                RegraNumero regra;
                const bool declarada = CampoNumeroDeclarado(e, &regra);
                ++m_percentuais;
                const QString antes = e->text();
                conferePercentual(classe, e->objectName(), nome,
                                  declarada ? std::optional<RegraNumero>(regra) : std::nullopt,
                                  [e](const QString &t) -> std::optional<LeituraNumero> {
                                      e->setText(t);
                                      if (e->text() != t)
                                          return std::nullopt;
                                      return LeCampo(e);
                                  },
                                  problemas, m_alemVistos);
                e->setText(antes);
            }
            for (GradeEdicao *g : d->findChildren<GradeEdicao *>()) {
                const ModeloEdicao *m = g->modelo();
                for (int c = 0; c < m->columnCount(); ++c) {
                    const QString titulo = m->titulo(c);
                    const std::optional<RegraNumero> regra = m->regra(c);
                    if ((!nomeDePercentual(titulo) && !ColunaDeTaxa(m->coluna(c))) || !regra)
                        continue;
                    ++m_percentuais;
                    conferePercentual(classe, m->coluna(c), titulo, regra,
                                      [&](const QString &t) { return std::optional(LeNumero(t, titulo, *regra)); },
                                      problemas,
                                      m_alemVistos);
                }
            }
            if (!semNome.isEmpty())
                problemas << QStringLiteral("caixas cujo nome não é um texto da tela: ") +
                                 semNome.join(QStringLiteral(", "));
        });
        m_caixas += caixas;
        if (caixas > 0)
            ++m_telasComCaixas;
        // Each said in full (a failure's message is cut short).
        for (const QString &p : std::as_const(problemas))
            qWarning().noquote() << classe + QStringLiteral(": ") + p;
        QVERIFY2(problemas.isEmpty(), qPrintable(classe + QStringLiteral(":\n  ") + problemas.join(QStringLiteral("\n  "))));
    }

private:
    // One box: every input pasted (no key filter), then typed where the box
    // takes typing.
    void confere(QLineEdit *e, const RegraNumero &regra, const QString &nome, QStringList &problemas)
    {
        const QString antes = e->text();
        // A code (a product's, a maker's that may carry letters) is typed
        // as its screen's search takes it: only its reading is compared.
        const bool digitavel = e->isEnabled() && !e->isReadOnly() && !regra.codigo;
        for (const Esperado &entrada : kEntradas) {
            const QString texto = QString::fromUtf8(entrada.texto);
            // Pasted, the text reaches the reader whole: a number box never
            // cuts it ("100,01" kept "10" would be stored without a word).
            // Only a mask's places (a year's "0000") hold fewer.
            e->setText(texto);
            if (e->text() != texto && e->inputMask().isEmpty()) {
                problemas << QStringLiteral("%1 (%2): colado \"%3\" ficou \"%4\" (a caixa corta o que se digita)")
                                 .arg(e->objectName(), nome, texto, e->text());
                continue;
            }
            leEConfere(e, regra, nome, e->text(), QStringLiteral("colado"), problemas);
            if (!digitavel)
                continue;
            e->clear();
            QTest::keyClicks(e, texto);
            // A minus the box does not take is dropped too. A box with no
            // key filter keeps what was typed (in capitals where it forces
            // them), which its reading then takes or refuses naming it.
            QString deixado = filtrado(texto, e);
            if (e->text() != deixado && deixado.startsWith(QLatin1Char('-')))
                deixado.remove(0, 1);
            if (e->text() != deixado && e->text().compare(texto, Qt::CaseInsensitive) != 0
                && MaximoDeCaracteres(e) >= texto.size()) {
                problemas << QStringLiteral("%1: digitado \"%2\" ficou \"%3\"").arg(e->objectName(), texto, e->text());
                continue;
            }
            leEConfere(e, regra, nome, e->text(), QStringLiteral("digitado"), problemas);
        }
        e->setText(antes);
    }

    void leEConfere(QLineEdit *e, const RegraNumero &regra, const QString &nome, const QString &texto,
                    const QString &como, QStringList &problemas)
    {
        bool conhecido = false;
        const std::optional<double> quer = esperado(texto, regra, &conhecido);
        if (!conhecido)
            return;   // a text the box's length cut: nothing to compare
        const LeituraNumero l = LeCampo(e);
        const QString onde = QStringLiteral("%1 (%2) %3 \"%4\"").arg(e->objectName(), nome, como, texto);
        if (quer) {
            if (!l.ok)
                problemas << onde + QStringLiteral(": recusado (") + l.mensagem + QLatin1Char(')');
            else if (!qFuzzyCompare(1.0 + l.valor, 1.0 + *quer))
                problemas << onde + QStringLiteral(": lido %1, esperado %2").arg(l.valor).arg(*quer);
        } else {
            // The name as declared, never the object name: a box with no
            // name is said above, and its refusal is not compared here.
            QString nomeNaMensagem = nome.trimmed();
            while (nomeNaMensagem.endsWith(QLatin1Char(':')) || nomeNaMensagem.endsWith(QLatin1Char('.')))
                nomeNaMensagem.chop(1);
            if (l.ok)
                problemas << onde + QStringLiteral(": aceito como %1").arg(l.valor);
            else if (!nomeNaMensagem.isEmpty()
                     && !l.mensagem.contains(QLatin1Char('"') + nomeNaMensagem.trimmed() + QLatin1Char('"')))
                problemas << onde + QStringLiteral(": a recusa não nomeia o campo: ") + l.mensagem;
        }
    }

    int m_caixas = 0;
    int m_telasComCaixas = 0;
    int m_percentuais = 0;
    QSet<QString> m_alemVistos;
};

int main(int argc, char *argv[])
{
    const QString cfg = UiTest::telaDeLaptop(true);
    qputenv("ZENTRIVO_SEM_NAVEGADOR", "1");
    QApplication app(argc, argv);
    TstCaixasNumero t;
    const int r = QTest::qExec(&t, argc, argv);
    QFile::remove(cfg);
    return r;
}

#include "tst_caixasnumero.moc"
