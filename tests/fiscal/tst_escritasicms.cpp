#include "tests/common/fontesprograma.h"

#include <QRegularExpression>
#include <QHash>
#include <QTest>

// Wherever a note's line gets its CST or its own ICMS, one check decides
// whether it may be stored (RecusaDoICMSDaLinha, or RecusaDaLinhaGravada on
// the line as written in the write's transaction). The program's sources are
// read as text and every statement that inserts, updates or replaces rows of
// nfsaidasitens naming CST, aliqicms, bsicms or vlicms (or columns put
// together at run time) is found, and so is every editing grid on that table
// (its writes are the kit's, on a table given by name). Each passes when the
// function holding it (for a grid, its screen) asks the check, itself or
// through a function that does; otherwise it must be one of the reviewed
// writes below, each saying why.

namespace {

struct Revisada
{
    const char *arquivo;
    const char *trecho;   // a piece of the statement's text
    const char *porque;
};

const Revisada kRevisadas[] = {
    {"fiscal/copiaretornonegociado.cpp", "INSERT INTO nfsaidasitens",
     "the copy of a returned note: its lines as the note stored them, nothing typed"},
};

const QRegularExpression kEscrita(QStringLiteral("(INSERT\\s+INTO|REPLACE\\s+INTO|UPDATE)\\s+nfsaidasitens\\b"),
                                  QRegularExpression::CaseInsensitiveOption);
const QRegularExpression kGrade(QStringLiteral("(GradeEdicao|ModeloEdicao)\\s*\\(\\s*QStringLiteral\\(\"nfsaidasitens\"\\)"));
const QRegularExpression kColunasICMS(QStringLiteral("\\b(CST|aliqicms|bsicms|vlicms)\\b"),
                                      QRegularExpression::CaseInsensitiveOption);
// A SET whose columns the code puts together.
const QRegularExpression kSetMontado(QStringLiteral("SET \"\\)\\s*\\+"));

const QStringList kChecagens = {QStringLiteral("RecusaDoICMSDaLinha"), QStringLiteral("RecusaDaLinhaGravada")};

// A function defined at the file's top level: its name and its text.
struct Funcao
{
    QString nome;
    qsizetype inicio = 0, fim = 0;
};

// Where the brace opened at `abre` closes (texts skipped), or -1.
qsizetype Fecha(const QString &fonte, qsizetype abre)
{
    int nivel = 0;
    for (qsizetype i = abre; i < fonte.size(); ++i) {
        const QChar c = fonte.at(i);
        if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
            for (++i; i < fonte.size() && fonte.at(i) != c && fonte.at(i) != QLatin1Char('\n'); ++i)
                if (fonte.at(i) == QLatin1Char('\\'))
                    ++i;
        } else if (c == QLatin1Char('{')) {
            ++nivel;
        } else if (c == QLatin1Char('}') && --nivel == 0) {
            return i;
        }
    }
    return -1;
}

// The functions a source defines at its top level as it is laid out (a
// definition begins at the line's start; a declaration, ending in ";"
// before any body, is none).
QList<Funcao> Funcoes(const QString &fonte)
{
    static const QRegularExpression assinatura(QStringLiteral("^[A-Za-z_][^;{}()\\n]*?([A-Za-z_][A-Za-z_0-9]*)\\s*\\("),
                                               QRegularExpression::MultilineOption);
    QList<Funcao> r;
    auto it = assinatura.globalMatch(fonte);
    while (it.hasNext()) {
        const auto m = it.next();
        if (!r.isEmpty() && r.constLast().fim > m.capturedStart())
            continue;   // inside the one before
        static const QStringList naoSao = {QStringLiteral("namespace"), QStringLiteral("using"), QStringLiteral("return"),
                                           QStringLiteral("class"), QStringLiteral("struct")};
        bool eh = true;
        for (const QString &n : naoSao)
            eh = eh && !fonte.mid(m.capturedStart(), n.size() + 1).startsWith(n + QLatin1Char(' '));
        if (!eh)
            continue;
        // Up to the body: the parameters closed, then "{" (after a ":"
        // initialising members, or "const"), never a ";".
        qsizetype parenteses = 1, i = m.capturedEnd();
        for (; i < fonte.size() && parenteses > 0; ++i)
            parenteses += fonte.at(i) == QLatin1Char('(') ? 1 : fonte.at(i) == QLatin1Char(')') ? -1 : 0;
        const qsizetype abre = fonte.indexOf(QLatin1Char('{'), i);
        const qsizetype ponto = fonte.indexOf(QLatin1Char(';'), i);
        if (abre < 0 || (ponto >= 0 && ponto < abre))
            continue;
        const qsizetype fecha = Fecha(fonte, abre);
        if (fecha < 0)
            continue;
        r.append({m.captured(1), m.capturedStart(), fecha + 1});
    }
    return r;
}

struct Escrita
{
    QString arquivo;
    int linha = 0;
    QString trecho;   // the statement's first line
    bool grade = false;
    QString funcao;
    QString corpo;    // the text that must ask the check
};

QString Raiz()
{
    return QString::fromLocal8Bit(qgetenv("ZENTRIVO_TEST_SOURCE_DIR")) + QStringLiteral("/..");
}

} // namespace

class TstEscritasICMS : public QObject
{
    Q_OBJECT

    QList<Escrita> m_escritas;
    // The functions of each source that ask the check, by name.
    QHash<QString, QStringList> m_checam;

private Q_SLOTS:
    void initTestCase()
    {
        QStringList ilegiveis;
        const QHash<QString, QString> fontes = FontesDoPrograma(Raiz(), &ilegiveis);
        QVERIFY2(ilegiveis.isEmpty(), qPrintable(ilegiveis.join(QLatin1Char(' '))));
        QVERIFY(fontes.size() > 100);
        QHash<QString, QList<Funcao>> funcoes;
        QHash<QString, QString> limpos;
        for (auto it = fontes.cbegin(); it != fontes.cend(); ++it) {
            limpos.insert(it.key(), LeituraFontes::semComentarios(it.value()));
            funcoes.insert(it.key(), Funcoes(limpos.value(it.key())));
        }
        // The functions of each file that ask the check themselves: a write
        // may ask it through one of them.
        for (auto it = funcoes.cbegin(); it != funcoes.cend(); ++it)
            for (const Funcao &f : it.value()) {
                const QString corpo = limpos.value(it.key()).mid(f.inicio, f.fim - f.inicio);
                const qsizetype abre = corpo.indexOf(QLatin1Char('{'));
                for (const QString &c : kChecagens)
                    if (f.nome != c && abre >= 0 && corpo.indexOf(c + QLatin1Char('('), abre) >= 0)
                        m_checam[it.key()] << f.nome;
            }
        for (auto it = limpos.cbegin(); it != limpos.cend(); ++it) {
            const QString &texto = it.value();
            const auto linhaDe = [&texto](qsizetype p) { return int(texto.left(p).count(QLatin1Char('\n'))) + 1; };
            const QList<Funcao> &doArquivo = funcoes[it.key()];
            const auto funcaoDe = [&doArquivo](qsizetype p) -> const Funcao * {
                for (const Funcao &f : doArquivo)
                    if (f.inicio <= p && p < f.fim)
                        return &f;
                return nullptr;
            };
            auto e = kEscrita.globalMatch(texto);
            while (e.hasNext()) {
                const auto m = e.next();
                // The statement: up to the end of its call.
                const qsizetype fim = texto.indexOf(QLatin1Char(';'), m.capturedStart());
                const QString sql = texto.mid(m.capturedStart(), fim - m.capturedStart());
                if (!sql.contains(kColunasICMS) && !sql.contains(kSetMontado))
                    continue;
                const Funcao *f = funcaoDe(m.capturedStart());
                Escrita w{it.key(), linhaDe(m.capturedStart()), sql.section(QLatin1Char('\n'), 0, 0).trimmed(), false,
                          QString(), QString()};
                if (f) {
                    w.funcao = f->nome;
                    w.corpo = texto.mid(f->inicio, f->fim - f->inicio);
                }
                m_escritas << w;
            }
            auto g = kGrade.globalMatch(texto);
            while (g.hasNext()) {
                const auto m = g.next();
                m_escritas << Escrita{it.key(), linhaDe(m.capturedStart()), m.captured(0), true, QString(), texto};
            }
        }
    }

    // The writes found are the ones known: the generators, the Série D
    // line, "Edição de Alíquotas", the editor's grid and the copy of a
    // returned note (a search that finds none passes nothing).
    void encontraAsConhecidas_data()
    {
        QTest::addColumn<QString>("arquivo");
        for (const char *a : {"fiscal/regrasnf.cpp", "fiscal/tfrmdigitacaoblocoseried.cpp", "fiscal/tfrmnotafiscal.cpp",
                              "fiscal/tfrmnotassaida.cpp", "fiscal/copiaretornonegociado.cpp"})
            QTest::newRow(a) << QString::fromLatin1(a);
    }
    void encontraAsConhecidas()
    {
        QFETCH(QString, arquivo);
        bool achada = false;
        for (const Escrita &w : std::as_const(m_escritas))
            achada = achada || w.arquivo == arquivo;
        QVERIFY2(achada, qPrintable(arquivo));
    }

    void escritaPerguntaAChecagem_data()
    {
        QTest::addColumn<QString>("arquivo");
        QTest::addColumn<QString>("trecho");
        QTest::addColumn<QString>("funcao");
        QTest::addColumn<QString>("corpo");
        QTest::addColumn<bool>("grade");
        for (const Escrita &w : std::as_const(m_escritas))
            QTest::newRow(qPrintable(QStringLiteral("%1:%2").arg(w.arquivo).arg(w.linha)))
                << w.arquivo << w.trecho << w.funcao << w.corpo << w.grade;
    }
    void escritaPerguntaAChecagem()
    {
        QFETCH(QString, arquivo);
        QFETCH(QString, trecho);
        QFETCH(QString, funcao);
        QFETCH(QString, corpo);
        for (const Revisada &r : kRevisadas)
            if (arquivo == QLatin1String(r.arquivo) && trecho.contains(QLatin1String(r.trecho)))
                return;
        const qsizetype abre = std::max<qsizetype>(corpo.indexOf(QLatin1Char('{')), 0);
        bool pergunta = false;
        for (const QString &c : kChecagens + m_checam.value(arquivo))
            pergunta = pergunta || (c != funcao && corpo.indexOf(c + QLatin1Char('('), abre) >= 0);
        QVERIFY2(pergunta, qPrintable(QStringLiteral("%1 (%2) grava o CST ou o ICMS próprio de uma linha sem perguntar"
                                                     " RecusaDoICMSDaLinha: %3")
                                          .arg(arquivo, funcao.isEmpty() ? QStringLiteral("a tela") : funcao, trecho)));
    }

    // Every reviewed write is still there: a list that names nothing would
    // let a new write pass under its name.
    void revisadasExistem()
    {
        for (const Revisada &r : kRevisadas) {
            bool existe = false;
            for (const Escrita &w : std::as_const(m_escritas))
                existe = existe || (w.arquivo == QLatin1String(r.arquivo) && w.trecho.contains(QLatin1String(r.trecho)));
            QVERIFY2(existe, r.arquivo);
        }
    }
};

QTEST_GUILESS_MAIN(TstEscritasICMS)
#include "tst_escritasicms.moc"
