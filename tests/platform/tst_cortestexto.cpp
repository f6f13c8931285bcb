#include "tests/common/fontesprograma.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <QTest>

// No text is cut or measured by hand: every cut of a text goes through the
// kit (platform/textointeiro.h: CortaInteiro, TrechoInteiro for a column or a
// file's field, CortaEmColunas and PartesEmColunas for a printed cell), and
// every limit or minimum of a text counts its characters (ContaCaracteres).
// A QString's left(n), mid(), truncate(), chop() or size() counts UTF-16
// units: it keeps half an emoji (stored as a "?") or counts one emoji as two
// characters.
//
// The program's sources are read as text: a cut (left, mid, right,
// truncate, chop, chopped, sliced, first, last with an argument) whose
// receiver is not known to be a list, and a size() or length() compared
// with <, <=, > or >= whose receiver is known to be a text, is a finding,
// unless it is one of the reviewed places below, each with why.

namespace {

using Excecao = LugarRevisado;

// Reviewed places that cut or measure something that is not a person's
// text (digits, SQL, a file's fixed layout, a code).
const Excecao kExcecoes[] = {
    {"platform/textointeiro.cpp", "", "the kit's own cuts, in whole characters"},
    {"platform/textpage.cpp", "", "the text page gives each UTF-16 unit a cell and draws a pair in its two"},
    {"platform/numbers.cpp", "", "the digits of a number the kit formats"},
    {"platform/leituranumeros.cpp", "", "the digits of a number the kit reads"},
    {"platform/routines.cpp", "digitos", "the digits of a number written without its exponent"},
    {"platform/documentos.cpp", "", "a CPF's or CNPJ's digits and their check digits"},
    {"masterdata/tfrmcadastrofornecedores.cpp", "DigitosCNPJ(d.left(12)) != d.right(2)", "a CNPJ's check digits"},
    {"shell/tfrmcadastroempresa.cpp", "d.left(", "a CPF's or CNPJ's check digits"},
    {"fiscal/chavenfe.cpp", "doc.right(2)", "the issuer's CNPJ digits in the access key"},
    {"fiscal/chavenfe.cpp", "doc.left(12)", "the issuer's CNPJ digits in the access key"},
    {"followup/ean13.cpp", "", "a bar code's digits"},
    {"banking/extratobancario.cpp", "FormatarCentavos(", "the width of an amount as written"},
    {"fiscal/notadigitada.cpp", "s.left(11)", "the partner file's fixed columns, read as the file lays them"},
    {"fiscal/notadigitada.cpp", "LeNumero(s.mid(", "the partner file's fixed columns, read as the file lays them"},
    {"platform/db.cpp", "sql.mid(", "words of an SQL statement"},
    {"platform/pecassql.cpp", "", "the pieces of an SQL statement, cut at its quotes, comments and blanks"},
    {"platform/registrofalhas.cpp", "QStringView(sql).mid(", "a statement copied around the literals the log masks"},
    {"platform/db.cpp", "texto.truncate(ponto)", "the whole part of a decimal's digits the server summed"},
    {"platform/db.cpp", "comando.size() > kComando", "a statement written to the log, shortened by CortaInteiro"},
    {"shell/tfrmmodelo.cpp", "mascara.truncate(fim)", "an input mask's places before its blank"},
    {"shell/quebratexto.cpp", "(corte)", "a line cut at a blank or at CortaEmColunas' end"},
    {"production/tfrmcustodamateriaprima.cpp", "rotulo.chop(1)", "the colon of the program's own caption"},
    {"platform/caixanumero.cpp", "input.left(pos)", "what stands before the cursor, which never splits a character"},
};

// Methods of a QString (or of what gives one) that give a text.
const QSet<QString> kMetodosDeTexto = {
    QStringLiteral("text"),         QStringLiteral("toString"),    QStringLiteral("trimmed"),
    QStringLiteral("simplified"),   QStringLiteral("toUpper"),     QStringLiteral("toLower"),
    QStringLiteral("toPlainText"),  QStringLiteral("currentText"), QStringLiteral("arg"),
    QStringLiteral("left"),         QStringLiteral("mid"),         QStringLiteral("right"),
    QStringLiteral("leftJustified"), QStringLiteral("rightJustified"), QStringLiteral("section"),
    QStringLiteral("join"),         QStringLiteral("normalized"),  QStringLiteral("title"),
    QStringLiteral("placeholderText"), QStringLiteral("displayText"), QStringLiteral("toHtml"),
};

// Blanks out comments and the insides of string and character literals,
// keeping every line where it was.
QString semComentariosNemLiterais(const QString &fonte)
{
    QString r = fonte;
    enum { Codigo, Linha, Bloco, Aspas, Apostrofo, Cru } estado = Codigo;
    QString fimCru;
    for (qsizetype i = 0; i < r.size(); ++i) {
        const QChar c = r.at(i);
        const QChar prox = i + 1 < r.size() ? r.at(i + 1) : QChar();
        switch (estado) {
        case Codigo:
            if (c == u'/' && prox == u'/')
                estado = Linha;
            else if (c == u'/' && prox == u'*')
                estado = Bloco;
            else if (c == u'R' && prox == u'"' && (i == 0 || !r.at(i - 1).isLetterOrNumber())) {
                const qsizetype abre = r.indexOf(u'(', i + 2);
                fimCru = QLatin1Char(')') + r.mid(i + 2, abre - i - 2) + QLatin1Char('"');
                i = abre;
                estado = Cru;
            } else if (c == u'"')
                estado = Aspas;
            else if (c == u'\'' && !(i > 0 && r.at(i - 1).isDigit()))
                estado = Apostrofo;
            break;
        case Linha:
            if (c == u'\n')
                estado = Codigo;
            else
                r[i] = u' ';
            break;
        case Bloco:
            if (c == u'*' && prox == u'/') {
                r[i] = u' ';
                r[i + 1] = u' ';
                ++i;
                estado = Codigo;
            } else if (c != u'\n')
                r[i] = u' ';
            break;
        case Aspas:
        case Apostrofo:
            if (c == u'\\') {
                r[i] = u' ';
                if (i + 1 < r.size() && r.at(i + 1) != u'\n')
                    r[++i] = u' ';
            } else if ((estado == Aspas && c == u'"') || (estado == Apostrofo && c == u'\''))
                estado = Codigo;
            else if (c != u'\n')
                r[i] = u' ';
            break;
        case Cru:
            if (r.mid(i, fimCru.size()) == fimCru) {
                i += fimCru.size() - 1;
                estado = Codigo;
            } else if (c != u'\n')
                r[i] = u' ';
            break;
        }
    }
    return r;
}

enum class Tipo { Texto, Outro, Desconhecido };

struct Nomes
{
    QSet<QString> textos, outros;
};

// Names declared as texts or as something else (a list, bytes, a
// rectangle) in `codigo`.
void declaracoes(const QString &codigo, Nomes &n)
{
    static const QRegularExpression texto(
        QStringLiteral("\\b(?:QString|QStringView)\\b\\s*(?:const\\s*)?[&*]?\\s*(\\w+)\\s*(?=[=;,)({\\[]|$)"));
    static const QRegularExpression autoTexto(
        QStringLiteral("\\bauto\\s*&?\\s*(\\w+)\\s*=\\s*[^;]*\\b(?:toString|text|trimmed|toUpper|toLower|simplified|"
                       "toPlainText|currentText)\\(\\)\\s*;"));
    static const QRegularExpression outro(
        QStringLiteral("\\b(?:QList\\s*<[^;{}()]*>|QVector\\s*<[^;{}()]*>|QSet\\s*<[^;{}()]*>|std::vector\\s*<[^;{}()]*>|"
                       "std::array\\s*<[^;{}()]*>|QStringList|QByteArray|QRect|QRectF|QMargins|QMarginsF)\\s*"
                       "(?:const\\s*)?[&*]?\\s*(\\w+)\\s*(?=[=;,)({\\[])"));
    for (const auto *re : {&texto, &autoTexto})
        for (auto it = re->globalMatch(codigo); it.hasNext();)
            n.textos.insert(it.next().captured(1));
    for (auto it = outro.globalMatch(codigo); it.hasNext();)
        n.outros.insert(it.next().captured(1));
}

// Functions of the whole program that give a text, and those that give a
// list or bytes.
struct Funcoes
{
    QSet<QString> textos, outros;
};

void funcoes(const QString &codigo, Funcoes &f)
{
    static const QRegularExpression texto(QStringLiteral("\\bQString\\s+(?:\\w+::)*(\\w+)\\s*\\("));
    static const QRegularExpression outro(
        QStringLiteral("\\b(?:QList\\s*<[^;{}()]*>|QStringList|QByteArray|QVector\\s*<[^;{}()]*>)\\s*[&*]?\\s*(?:\\w+::)*(\\w+)\\s*\\("));
    for (auto it = texto.globalMatch(codigo); it.hasNext();)
        f.textos.insert(it.next().captured(1));
    for (auto it = outro.globalMatch(codigo); it.hasNext();)
        f.outros.insert(it.next().captured(1));
}

bool ehNome(QChar c)
{
    return c.isLetterOrNumber() || c == u'_';
}

// What the expression ending just before `fim` (exclusive) is.
Tipo receptor(const QString &linha, qsizetype fim, const Nomes &nomes, const Funcoes &funcoes)
{
    qsizetype i = fim - 1;
    while (i >= 0 && linha.at(i).isSpace())
        --i;
    if (i < 0)
        return Tipo::Desconhecido;
    if (linha.at(i) == u'"')
        return Tipo::Texto;
    if (linha.at(i) == u')') {
        int nivel = 0;
        for (; i >= 0; --i) {
            if (linha.at(i) == u')')
                ++nivel;
            else if (linha.at(i) == u'(' && --nivel == 0)
                break;
        }
        qsizetype j = i - 1;
        while (j >= 0 && linha.at(j).isSpace())
            --j;
        const qsizetype fimNome = j + 1;
        while (j >= 0 && ehNome(linha.at(j)))
            --j;
        const QString nome = linha.mid(j + 1, fimNome - j - 1);
        const bool metodo = j >= 0 && (linha.at(j) == u'.' || (linha.at(j) == u'>' && j > 0 && linha.at(j - 1) == u'-'));
        if (nome.isEmpty())
            return Tipo::Desconhecido;   // a parenthesised expression or a cast
        if (nome == QLatin1String("QString") || nome == QLatin1String("QStringLiteral")
            || nome == QLatin1String("QLatin1String") || nome == QLatin1String("tr"))
            return Tipo::Texto;
        if (metodo)
            return kMetodosDeTexto.contains(nome) ? Tipo::Texto : Tipo::Desconhecido;
        if (funcoes.outros.contains(nome) && !funcoes.textos.contains(nome))
            return Tipo::Outro;
        if (funcoes.textos.contains(nome))
            return Tipo::Texto;
        return Tipo::Desconhecido;
    }
    if (!ehNome(linha.at(i)))
        return Tipo::Desconhecido;
    const qsizetype fimNome = i + 1;
    while (i >= 0 && ehNome(linha.at(i)))
        --i;
    const QString nome = linha.mid(i + 1, fimNome - i - 1);
    if (nomes.outros.contains(nome))
        return Tipo::Outro;
    if (nomes.textos.contains(nome))
        return Tipo::Texto;
    return Tipo::Desconhecido;
}

struct Achado
{
    QString arquivo;
    int linha;
    QString texto;
};

} // namespace

class TstCortesTexto : public QObject
{
    Q_OBJECT

    QString raiz;
    QHash<QString, QString> codigos;   // relative path -> code without comments nor literals
    QHash<QString, QStringList> originais;
    Funcoes todas;

    // The code of a file and of its pair (the header of a source, the
    // source of a header), where its members are declared.
    Nomes nomesDe(const QString &arquivo) const
    {
        Nomes n;
        const QString base = arquivo.section(QLatin1Char('.'), 0, -2);
        for (const QString &a : {arquivo, base + QStringLiteral(".h"), base + QStringLiteral(".cpp")})
            if (codigos.contains(a))
                declaracoes(codigos.value(a), n);
        // A name declared both ways in two scopes is not known.
        const QSet<QString> ambos = n.textos & n.outros;
        n.textos -= ambos;
        n.outros -= ambos;
        return n;
    }

    const Excecao *excecao(const QString &arquivo, const QString &linha) const
    {
        for (const Excecao &e : kExcecoes)
            if (arquivo == QLatin1String(e.arquivo) && linha.contains(QString::fromUtf8(e.trecho)))
                return &e;
        return nullptr;
    }

    QList<Achado> achados(QSet<const Excecao *> *usadas) const
    {
        static const QRegularExpression corte(
            QStringLiteral("\\.(left|mid|right|truncate|chop|chopped|sliced|first|last)\\s*\\(\\s*(?!\\))"));
        // A measure compared with a limit (a number, a constant, a member),
        // not an index running over the text nor another measure.
        static const QRegularExpression medida(
            QStringLiteral("\\.(size|length|count)\\s*\\(\\s*\\)\\s*(<=?|>=?)(?![<>])\\s*[\\w.>-]++(?!\\s*\\()"));
        static const QRegularExpression medidaAntes(QStringLiteral(
            "(?<![\\w.])(?<!\\+ )(?<!\\+)(?<!- )(?<!-)\\d+\\s*(<=?|>=?)\\s*([\\w.>-]+(?:\\([^()]*\\))?(?:\\.\\w+\\([^()]*\\))*)\\.(size|length|count)\\s*\\(\\s*\\)"));
        static const QRegularExpression justificado(
            QStringLiteral("Justified\\s*\\((?:[^()]|\\([^()]*\\))*,\\s*true\\s*\\)"));
        // A piece of a list given to a list: `QList<qint64> parte = chaves.mid(i, n)`.
        static const QRegularExpression paraLista(
            QStringLiteral("\\b(?:QList\\s*<[^;{}()]*>|QVector\\s*<[^;{}()]*>|QStringList|QByteArray)\\s*\\w+\\s*=\\s*[\\w.>-]*$"));
        static const QRegularExpression achadoNoTexto(
            QStringLiteral("\\b(?:indexOf|lastIndexOf|endsWith|startsWith|match)\\s*\\("));
        static const QRegularExpression redimensiona(QStringLiteral("\\.resize\\s*\\("));
        QList<Achado> r;
        for (auto it = codigos.cbegin(); it != codigos.cend(); ++it) {
            const Nomes nomes = nomesDe(it.key());
            const QStringList linhas = it.value().split(QLatin1Char('\n'));
            const QStringList &original = originais[it.key()];
            for (int n = 0; n < linhas.size(); ++n) {
                const QString &l = linhas.at(n);
                bool achou = justificado.match(l).hasMatch();
                // A cut at a place the text itself shows (a separator found,
                // an ending or a beginning checked, a pattern matched) keeps
                // whole characters: what it cuts at is whole.
                const QString contexto = linhas.mid(std::max(0, n - 2), std::min(n, 2) + 1).join(QLatin1Char('\n'));
                const bool lugarAchado = achadoNoTexto.match(contexto).hasMatch();
                for (auto m = corte.globalMatch(l); !achou && m.hasNext();) {
                    const auto c = m.next();
                    achou = !lugarAchado && receptor(l, c.capturedStart(), nomes, todas) != Tipo::Outro
                         && !paraLista.match(l.left(c.capturedStart())).hasMatch();
                }
                for (auto m = medida.globalMatch(l); !achou && m.hasNext();) {
                    const auto c = m.next();
                    achou = receptor(l, c.capturedStart(), nomes, todas) == Tipo::Texto;
                }
                for (auto m = medidaAntes.globalMatch(l); !achou && m.hasNext();) {
                    const auto c = m.next();
                    achou = receptor(l, c.capturedStart(3) - 1, nomes, todas) == Tipo::Texto;
                }
                for (auto m = redimensiona.globalMatch(l); !achou && m.hasNext();) {
                    const auto c = m.next();
                    achou = receptor(l, c.capturedStart(), nomes, todas) == Tipo::Texto;
                }
                if (!achou)
                    continue;
                const QString escrito = original.value(n);
                if (const Excecao *e = excecao(it.key(), escrito)) {
                    usadas->insert(e);
                    continue;
                }
                r << Achado{it.key(), n + 1, escrito.trimmed()};
            }
        }
        return r;
    }

private Q_SLOTS:
    void initTestCase()
    {
        raiz = QStringLiteral(ZENTRIVO_SOURCE_DIR);
        QStringList ilegiveis;
        const QHash<QString, QString> fontes = FontesDoPrograma(raiz, &ilegiveis);
        QVERIFY2(ilegiveis.isEmpty(), qPrintable(ilegiveis.join(QLatin1Char('\n'))));
        for (auto it = fontes.cbegin(); it != fontes.cend(); ++it) {
            codigos.insert(it.key(), semComentariosNemLiterais(it.value()));
            originais.insert(it.key(), it.value().split(QLatin1Char('\n')));
        }
        QVERIFY2(codigos.size() > 100, qPrintable(raiz));
        for (const QString &c : std::as_const(codigos))
            funcoes(c, todas);
    }

    // The reader itself: what it finds and what it leaves, on lines of the
    // kinds the program has.
    void leitor_data()
    {
        QTest::addColumn<QString>("codigo");
        QTest::addColumn<bool>("achado");
        QTest::newRow("a series cut") << "const QString s = c.serie.trimmed().left(2);" << true;
        QTest::newRow("a unit cut") << "const QString u = q.value(0).toString().left(3);" << true;
        QTest::newRow("a name in a print") << "rd.imp(1, 2, r.value(QStringLiteral(\"cliente\")).toString().left(30));"
                                           << true;
        QTest::newRow("a piece of a text") << "QString servico; rd.imp(1, 1, servico.mid(i, 160));" << true;
        QTest::newRow("a minimum in units") << "if (edtHistorico->text().trimmed().size() < 5)" << true;
        QTest::newRow("a minimum of a text variable") << "const QString historico = x; if (historico.size() < 5) {}"
                                                      << true;
        QTest::newRow("the limit on the other side") << "QString t; if (5 > t.size()) {}" << true;
        QTest::newRow("an index over a text") << "QString t; for (int i = 0; i < t.size(); ++i) {}" << false;
        QTest::newRow("a cut at a separator found")
            << "QString op; const QString v = op.mid(op.indexOf(QLatin1Char('=')) + 1);" << false;
        QTest::newRow("an ending checked") << "QString c;\nwhile (c.endsWith(QLatin1Char(':')))\n    c.chop(1);" << false;
        QTest::newRow("a list's piece") << "const QList<qint64> parte = chaves.mid(i, 100);" << false;
        QTest::newRow("a list's size") << "QStringList partes; if (partes.size() < 2) {}" << false;
        QTest::newRow("a rectangle's edge") << "const int x = area.left() + 2;" << false;
        QTest::newRow("a text in a comment") << "// texto.left(2) is a cut" << false;
        QTest::newRow("a text in a string") << "QStringLiteral(\"x.left(2)\");" << false;
        QTest::newRow("the kit's cut") << "const QString s = CortaInteiro(c.serie.trimmed(), 2);" << false;
        QTest::newRow("the kit's count") << "if (ContaCaracteres(historico.trimmed()) < 5) {}" << false;
        QTest::newRow("a cut by justification") << "QString t; t = t.leftJustified(5, QLatin1Char(' '), true);" << true;
    }
    void leitor()
    {
        QFETCH(QString, codigo);
        QFETCH(bool, achado);
        TstCortesTexto t;
        t.codigos.insert(QStringLiteral("x/caso.cpp"), semComentariosNemLiterais(codigo));
        t.originais.insert(QStringLiteral("x/caso.cpp"), {codigo});
        funcoes(t.codigos.value(QStringLiteral("x/caso.cpp")), t.todas);
        QSet<const Excecao *> usadas;
        QCOMPARE(!t.achados(&usadas).isEmpty(), achado);
    }

    // Every cut and measure of a text in the program is the kit's, or one
    // of the reviewed places; every reviewed place is still there.
    void nenhumCorteAMao()
    {
        QSet<const Excecao *> usadas;
        const QList<Achado> r = achados(&usadas);
        QStringList linhas;
        for (const Achado &a : r)
            linhas << QStringLiteral("%1:%2: %3").arg(a.arquivo).arg(a.linha).arg(a.texto);
        linhas.sort();
        for (const QString &l : std::as_const(linhas))
            qInfo().noquote() << l;
        QVERIFY2(linhas.isEmpty(), qPrintable(QStringLiteral("\n%1 corte(s) ou medida(s) de texto feitos à mão (use o kit,"
                                                              " platform/textointeiro.h):\n")
                                                   .arg(linhas.size())
                                               + linhas.join(QLatin1Char('\n'))));
        QStringList sobrando;
        for (const Excecao &e : kExcecoes)
            if (!usadas.contains(&e))
                sobrando << QStringLiteral("%1: %2").arg(QLatin1String(e.arquivo), QString::fromUtf8(e.trecho));
        QVERIFY2(sobrando.isEmpty(), qPrintable(QStringLiteral("exceções que não acham mais nada:\n")
                                                + sobrando.join(QLatin1Char('\n'))));
    }
};

QTEST_GUILESS_MAIN(TstCortesTexto)
#include "tst_cortestexto.moc"
