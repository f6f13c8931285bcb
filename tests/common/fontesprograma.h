#pragma once
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QHash>
#include <QList>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

// The program's sources as the checks that read them (texts cut by hand,
// sums of money outside the kit, writes to money tables) see them: every
// .cpp and .h of its folders, not the tests nor the benchmarks, and the
// reviewed places each check leaves alone.

// A reviewed place: the file (relative to the source root), a piece of the
// line as written (empty: the whole file) and why it is left alone.
struct LugarRevisado
{
    const char *arquivo;
    const char *trecho;
    const char *porque;
};

inline const char *const kPastasDoPrograma[] = {"app",     "banking", "fiscal", "followup", "mapa", "masterdata", "payables",
                                                "platform", "production", "sales", "schema", "shell", "stock", "till"};

// Every source of the program below `raiz`: its path relative to `raiz`
// and its text; `ilegiveis`, when given, gets the files that could not be
// opened (a check that skipped one would pass without reading it).
inline QHash<QString, QString> FontesDoPrograma(const QString &raiz, QStringList *ilegiveis = nullptr)
{
    QHash<QString, QString> fontes;
    for (const char *pasta : kPastasDoPrograma) {
        QDirIterator it(raiz + QLatin1Char('/') + QLatin1String(pasta), {QStringLiteral("*.cpp"), QStringLiteral("*.h")},
                        QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString caminho = it.next();
            QFile f(caminho);
            if (!f.open(QIODevice::ReadOnly)) {
                if (ilegiveis)
                    *ilegiveis << caminho;
                continue;
            }
            fontes.insert(QDir(raiz).relativeFilePath(caminho), QString::fromUtf8(f.readAll()));
        }
    }
    return fontes;
}

// Reading a source as its statements: comments blanked, the pieces between
// ; { }, the text a statement puts together from its literals, and the
// functions whose bodies hold them.
namespace LeituraFontes {

// A function of a source: its file, its name and where its body lies.
struct Funcao
{
    QString arquivo;
    QString nome;   // last component
    qsizetype inicio = 0;
    qsizetype fim = 0;
};

// Comments blanked (every line kept where it was); literals stay.
inline QString semComentarios(const QString &fonte)
{
    QString r = fonte;
    for (qsizetype i = 0; i < r.size(); ++i) {
        const QChar c = r.at(i);
        if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
            // R"x( ... )x"
            if (c == QLatin1Char('"') && i > 0 && r.at(i - 1) == QLatin1Char('R')) {
                const qsizetype abre = r.indexOf(QLatin1Char('('), i);
                const QString fim = QLatin1Char(')') + r.mid(i + 1, abre - i - 1) + QLatin1Char('"');
                const qsizetype f = r.indexOf(fim, abre);
                i = f < 0 ? r.size() : f + fim.size() - 1;
                continue;
            }
            qsizetype j = i + 1;
            while (j < r.size() && r.at(j) != c && r.at(j) != QLatin1Char('\n'))
                j += r.at(j) == QLatin1Char('\\') ? 2 : 1;
            i = j;
            continue;
        }
        if (c == QLatin1Char('/') && i + 1 < r.size() && r.at(i + 1) == QLatin1Char('/')) {
            while (i < r.size() && r.at(i) != QLatin1Char('\n'))
                r[i++] = QLatin1Char(' ');
            continue;
        }
        if (c == QLatin1Char('/') && i + 1 < r.size() && r.at(i + 1) == QLatin1Char('*')) {
            while (i < r.size() && !(r.at(i) == QLatin1Char('*') && i + 1 < r.size() && r.at(i + 1) == QLatin1Char('/'))) {
                if (r.at(i) != QLatin1Char('\n'))
                    r[i] = QLatin1Char(' ');
                ++i;
            }
            if (i + 1 < r.size()) {
                r[i] = QLatin1Char(' ');
                r[i + 1] = QLatin1Char(' ');
                ++i;
            }
        }
    }
    return r;
}

// Pieces of code between ; { } (outside literals): a statement, or the part
// of one before an initializer list or a lambda's body.
struct Pedaco
{
    qsizetype inicio;
    QString texto;
};

// The literal at `i` (a quote): its text and where it ends.
inline qsizetype fimDoLiteral(const QString &s, qsizetype i)
{
    const QChar c = s.at(i);
    qsizetype j = i + 1;
    while (j < s.size() && s.at(j) != c && s.at(j) != QLatin1Char('\n'))
        j += s.at(j) == QLatin1Char('\\') ? 2 : 1;
    return std::min(j, s.size() - 1);
}

inline QList<Pedaco> pedacos(const QString &s, qsizetype de, qsizetype ate)
{
    QList<Pedaco> r;
    qsizetype inicio = de;
    for (qsizetype i = de; i < ate; ++i) {
        const QChar c = s.at(i);
        if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
            i = fimDoLiteral(s, i);
            continue;
        }
        if (c == QLatin1Char(';') || c == QLatin1Char('{') || c == QLatin1Char('}')) {
            r << Pedaco{inicio, s.mid(inicio, i - inicio)};
            inicio = i + 1;
        }
    }
    r << Pedaco{inicio, s.mid(inicio, ate - inicio)};
    return r;
}

// The text of a piece as the statement puts it together: its literals and
// the texts of the local variables it names; a value joined in between
// them (a member, a variable of no literal text) is an unknown part, \x01.
inline QString juntaTexto(const QString &p, const QHash<QString, QString> &variaveis)
{
    static const QRegularExpression nome(QStringLiteral("^[A-Za-z_]\\w*"));
    QString r;
    bool desconhecido = false;
    const auto acrescenta = [&](const QString &t) {
        if (desconhecido)
            r += QStringLiteral(" \x01 ");
        desconhecido = false;
        r += t;
    };
    for (qsizetype i = 0; i < p.size(); ++i) {
        const QChar c = p.at(i);
        if (c == QLatin1Char('"')) {
            const qsizetype f = fimDoLiteral(p, i);
            acrescenta(p.mid(i + 1, f - i - 1));
            i = f;
        } else if (c == QLatin1Char('\'')) {
            i = fimDoLiteral(p, i);
        } else if (c.isLetter() || c == QLatin1Char('_')) {
            const QString n = nome.match(QStringView(p).mid(i)).captured(0);
            const bool membro = i > 0 && (p.at(i - 1) == QLatin1Char('.') || p.at(i - 1) == QLatin1Char('>'));
            qsizetype j = i + n.size();
            while (j < p.size() && p.at(j).isSpace())
                ++j;
            const bool chamada = j < p.size() && (p.at(j) == QLatin1Char('(') || p.at(j) == QLatin1Char(':'));
            if (!membro && variaveis.contains(n))
                acrescenta(variaveis.value(n));
            else if (!chamada && !r.isEmpty())
                desconhecido = true;
            i += n.size() - 1;
        } else if (c.isDigit()) {
            while (i + 1 < p.size() && (p.at(i + 1).isLetterOrNumber() || p.at(i + 1) == QLatin1Char('.')))
                ++i;
        }
    }
    if (desconhecido)
        r += QStringLiteral(" \x01 ");
    return r;
}

// The functions of a source (comments blanked): each one's name and body.
inline QList<Funcao> funcoesDoCodigo(const QString &arquivo, const QString &s)
{
    QList<Funcao> funcoes;
    static const QRegularExpression naoFuncao(
        QStringLiteral("^\\s*(?:(?:template\\s*<[^>]*>\\s*)?(?:namespace|class|struct|union|enum)\\b|extern\\s)"));
    static const QRegularExpression controle(QStringLiteral("^\\s*(?:if|for|while|switch|catch|do|else)\\b"));
    static const QRegularExpression nomeAntes(QStringLiteral("([A-Za-z_~]\\w*)\\s*$"));
    qsizetype ultimo = 0;   // the end of the last ; { }
    int profundidade = 0;
    int fundoFuncao = -1;   // depth at which the current function's body opened
    qsizetype inicioFuncao = 0;
    QString nomeFuncao;
    for (qsizetype i = 0; i < s.size(); ++i) {
        const QChar c = s.at(i);
        if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
            i = fimDoLiteral(s, i);
            continue;
        }
        if (c == QLatin1Char(';')) {
            ultimo = i + 1;
        } else if (c == QLatin1Char('{')) {
            if (fundoFuncao < 0) {
                const QString cabecalho = s.mid(ultimo, i - ultimo);
                // The first '(' at depth 0, and nothing assigned before it.
                qsizetype abre = -1;
                int par = 0;
                bool atribui = false;
                for (qsizetype k = 0; k < cabecalho.size(); ++k) {
                    const QChar h = cabecalho.at(k);
                    if (h == QLatin1Char('(')) {
                        if (par == 0 && abre < 0)
                            abre = k;
                        ++par;
                    } else if (h == QLatin1Char(')')) {
                        --par;
                    } else if (h == QLatin1Char('=') && par == 0 && abre < 0) {
                        atribui = true;
                    }
                }
                if (abre > 0 && !atribui && !naoFuncao.match(cabecalho).hasMatch()
                    && !controle.match(cabecalho).hasMatch()) {
                    const auto m = nomeAntes.match(cabecalho.left(abre));
                    if (m.hasMatch()) {
                        fundoFuncao = profundidade;
                        inicioFuncao = i + 1;
                        nomeFuncao = m.captured(1);
                    }
                }
            }
            ++profundidade;
            ultimo = i + 1;
        } else if (c == QLatin1Char('}')) {
            --profundidade;
            if (fundoFuncao >= 0 && profundidade == fundoFuncao) {
                funcoes << Funcao{arquivo, nomeFuncao, inicioFuncao, i};
                fundoFuncao = -1;
            }
            ultimo = i + 1;
        }
    }
    return funcoes;
}

} // namespace LeituraFontes
