#include "tests/common/fontesprograma.h"

#include <QDebug>
#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <QTest>

// What a document is has one answer each, and every statement of the program
// that reads the notes (nfsaidas, nfsaidasitens, the NF-e queue notas_nfe,
// the entries nfentradas and their lines) asks it, not the old question:
//   - a note's kind (an invoice, a pad, a service note): EspecieDaNota, or in
//     SQL SqlEspecieNota; not its series' text ('D', 'NF1'), its Gerada mark
//     or its bloco and tipo compared by hand;
//   - a document's identity: a note's lines and its queue row by the note's
//     key, never by its number (and series); a series compared in one
//     spelling (SqlSerieDoDocumento, SerieDoDocumento);
//   - what an item's CST owes: ICMSProprioDoCST, CSTConhecido, RecusaDoCST,
//     RegistroNFeDoCST, or RecusaDoItemDoDocumento, which every reader of a
//     stored note asks; the file that reads an item's CST asks one of them.
// The sources are read as text: every piece of code whose literals name one
// of those tables in a statement is found, wherever its text is put together
// (a constant of the file, a local text, a table of statements), and the
// questions it asks are read from what its literals compare. A statement that
// asks the old way passes only when it is one of the reviewed places below,
// saying why. Every tax-file writer (NF-e, Fortes, Líder, DIEF, DARF, SysPDV)
// that reads exit notes asks a note's kind.

using namespace LeituraFontes;

namespace {

enum class Pergunta
{
    Especie,
    Identidade,
    CST,
};

QString NomeDaPergunta(Pergunta p)
{
    switch (p) {
    case Pergunta::Especie:
        return QStringLiteral("espécie da nota");
    case Pergunta::Identidade:
        return QStringLiteral("identidade do documento");
    case Pergunta::CST:
        return QStringLiteral("CST do item");
    }
    return {};
}

// The kit's answer to each question: a source that calls one asks it.
const QHash<Pergunta, QStringList> kRespostas = {
    {Pergunta::Especie, {QStringLiteral("EspecieDaNota"), QStringLiteral("NotaDeBloco"), QStringLiteral("SqlEspecieNota")}},
    {Pergunta::CST,
     {QStringLiteral("ICMSProprioDoCST"), QStringLiteral("CSTConhecido"), QStringLiteral("RecusaDoCST"),
      QStringLiteral("RegistroNFeDoCST"), QStringLiteral("RecusaDoItemDoDocumento")}},
};

struct Revisada
{
    const char *arquivo;   // relative to the source root
    const char *trecho;    // a piece of the statement's text as put together
    Pergunta pergunta;
    const char *porque;
};

// Statements that ask one of the questions their own way, each saying why.
const Revisada kRevisadas[] = {
    // Kinds a layout states by type: pads and invoices are fiscal documents
    // alike (tipo 'A'), services are not.
    {"fiscal/darf.cpp", "tipo IN ('A', 'AB')", Pergunta::Especie,
     "DARF's columns by the note's type, as its layout sets them: pads and invoices alike in \"Vendas\" and"
     " \"Out. Saídas\""},
    {"fiscal/exportafortes.cpp", "nfsaidas.tipo IN ('A', 'AB')", Pergunta::Especie,
     "Fortes takes the fiscal documents (pads and invoices: tipo A), no service note"},
    {"fiscal/tfrmanaliseentradassaidas.cpp", "AND n.TipoSaida", Pergunta::Especie,
     "the analysis' filters as its layout states them: notes (TipoSaida NF, tipo A: pads and invoices alike) or"
     " coupons (TipoSaida CF)"},
    {"stock/tfrmrecalculo.cpp", "AND n.tipo = 'A'", Pergunta::Especie, "an entry note's kind ('A'), not an exit note's"},
    {"fiscal/notaalteravel.cpp", "%1.tipo <=> 'S'", Pergunta::Especie, "the kit's answer itself (SqlEspecieNota)"},
    {"stock/recalculo.cpp", "n.tipo LIKE '%A%'", Pergunta::Especie,
     "the fiscal stock moves by every fiscal document's lines (pads and invoices: tipo A), no service's"},
    // Copies and marks that are no question.
    {"fiscal/chavenfe.cpp", "NOT (numnota = ? AND serie = ?)", Pergunta::Identidade,
     "the issuer's copy of its note's number and series (found by the note's key), written only when it differs"},
    {"fiscal/notaalteravel.cpp", "SET i.numnota = n.numnota", Pergunta::Identidade,
     "a note's lines' copy of its number (by the note's key), written only when it differs"},
    {"fiscal/notaalteravel.cpp", "SET i.serie = n.serie", Pergunta::Identidade,
     "a note's lines' copy of its series (by the note's key), written only when it differs"},
    {"fiscal/notaalteravel.cpp", "SET p.numnota = n.numnota", Pergunta::Identidade,
     "the number an order lists of its note (by the note's key) follows it when the order listed the note's old"
     " number"},
    {"fiscal/regrasnf.cpp", "WHERE serie = ? AND Gerada = 'S'", Pergunta::Identidade,
     "the keys of the notes just numbered, found by the unique key (serie, numnota, Gerada) they were written"
     " under"},
    {"fiscal/regrasnf.cpp", "WHERE serie = ? AND Gerada = 'S'", Pergunta::Especie,
     "the keys of the notes just numbered, found by the unique key (serie, numnota, Gerada) they were written"
     " under"},
    {"fiscal/procurasnf.cpp", "(UPPER(TRIM(n.serie)) <=> 'D') = ?", Pergunta::Identidade,
     "the pad search's \"Tipo:\": among pad notes (by their kind), a coupon of series D or a note"},
    {"fiscal/procurasnf.cpp", "(UPPER(TRIM(n.serie)) <=> 'D') = ?", Pergunta::Especie,
     "the pad search's \"Tipo:\": among pad notes (by their kind), a coupon of series D or a note"},
    {"stock/tfrmrecalculo.cpp", "n.tipo LIKE '%A%'", Pergunta::Especie,
     "the product's statement lists every fiscal document's lines (pads and invoices: tipo A), no service's"},
    {"fiscal/copiaretornonegociado.cpp", "CST", Pergunta::CST,
     "the copy of a returned note takes its lines as they are; every reader of the copy asks its items' CST"},
    {"fiscal/exportafortes.cpp", "cadprod.cst, i.und, i.qtent", Pergunta::CST,
     "an entry's item carries the product's registered CST: the supplier's document is its own"},
    {"fiscal/exportalider.cpp", "p.cst", Pergunta::CST,
     "an entry's item carries the product's registered CST: the supplier's document is its own"},
};

// A piece of the program that reads the notes: its text as its statement
// puts it together, where it is, and what it asks the old way.
struct Leitura
{
    QString arquivo;
    int linha = 0;
    QString texto;
    QList<Pergunta> antigas;
};

// The part of a statement that compares: for an UPDATE its joins and its
// WHERE (not what it sets), for an INSERT what it selects.
QString Comparacoes(const QString &sql)
{
    static const QRegularExpression atualiza(QStringLiteral("^\\s*UPDATE\\b"), QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression insere(QStringLiteral("^\\s*(?:INSERT|REPLACE)\\b"), QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression set(QStringLiteral("\\bSET\\b"), QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression onde(QStringLiteral("\\bWHERE\\b"), QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression seleciona(QStringLiteral("\\bSELECT\\b"), QRegularExpression::CaseInsensitiveOption);
    if (atualiza.match(sql).hasMatch()) {
        const auto s = set.match(sql);
        const auto w = onde.match(sql, s.hasMatch() ? s.capturedEnd() : 0);
        return sql.left(s.hasMatch() ? s.capturedStart() : sql.size()) + QLatin1Char(' ')
            + (w.hasMatch() ? sql.mid(w.capturedStart()) : QString());
    }
    if (insere.match(sql).hasMatch()) {
        const auto s = seleciona.match(sql);
        return s.hasMatch() ? sql.mid(s.capturedStart()) : QString();
    }
    return sql;
}

// A kind's mark compared, either side, or a series compared with a text.
const QRegularExpression &MarcaDeEspecie()
{
    static const QRegularExpression marca(
        QStringLiteral("\\b(?:bloco|gerada|tipo|tiposaida)\\b\\s*\\)?\\s*(?:=|<>|!=|<=>|\\bNOT\\s+IN\\b|\\bIN\\b|\\bLIKE\\b)"
                       "|(?:=|<>|!=|<=>)\\s*\\(?\\s*(?:\\w+\\.)?(?:bloco|gerada|tipo|tiposaida)\\b"
                       "|\\bserie\\b[\\s)]*(?:=|<>|!=|<=>|\\bNOT\\s+IN\\b|\\bIN\\b|\\bLIKE\\b)\\s*\\(?\\s*'"),
        QRegularExpression::CaseInsensitiveOption);
    return marca;
}

// What a statement's text asks the old way.
QList<Pergunta> PerguntasAntigas(const QString &sql)
{
    static const QRegularExpression tabela(QStringLiteral("\\b(?:nfsaidas|nfsaidasitens|notas_nfe|nfentradas|nfentradasitens)\\b"),
                                           QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression saida(QStringLiteral("\\bnfsaidas\\b"), QRegularExpression::CaseInsensitiveOption);
    const QRegularExpression &marca = MarcaDeEspecie();
    // A number joined to another table's, or a series compared as stored.
    static const QRegularExpression numero(QStringLiteral("\\bnumnota\\s*(?:=|<=>)\\s*\\w+\\.numnota\\b"),
                                           QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression serie(
        QStringLiteral("\\bserie\\b[\\s)]*(?:=|<>|!=|<=>|\\bNOT\\s+IN\\b|\\bIN\\b|\\bLIKE\\b)"
                       "|(?:=|<>|!=|<=>)\\s*(?:\\w+\\(\\s*)*(?:\\w+\\.)?serie\\b"),
        QRegularExpression::CaseInsensitiveOption);
    // A note's lines looked up by its number beside its key.
    static const QRegularExpression linhas(QStringLiteral("\\b(?:nfsaidasitens|nfentradasitens)\\b"),
                                           QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression numeroDado(QStringLiteral("\\bnumnota\\s*=\\s*\\?"), QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression chaveDada(QStringLiteral("\\bnumtrans(?:saida|ent)\\s*=\\s*\\?"),
                                              QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression cst(QStringLiteral("\\bcst\\b"), QRegularExpression::CaseInsensitiveOption);
    QList<Pergunta> r;
    if (!tabela.match(sql).hasMatch())
        return r;
    const QString c = Comparacoes(sql);
    if (saida.match(sql).hasMatch() && marca.match(c).hasMatch())
        r << Pergunta::Especie;
    if (numero.match(c).hasMatch() || serie.match(c).hasMatch()
        || (linhas.match(sql).hasMatch() && numeroDado.match(c).hasMatch() && chaveDada.match(c).hasMatch()))
        r << Pergunta::Identidade;
    if (cst.match(sql).hasMatch())
        r << Pergunta::CST;
    return r;
}

// A piece with each call of the kit's SQL answers as one text naming it:
// what the call is given (a column's name) is no question of the statement.
QString SemRespostasDoKit(QString codigo)
{
    static const QRegularExpression chamada(QStringLiteral("\\b(SqlSerieDoDocumento|SqlEspecieNota)\\s*\\("));
    for (auto m = chamada.match(codigo); m.hasMatch(); m = chamada.match(codigo)) {
        qsizetype k = m.capturedEnd();
        for (int par = 1; k < codigo.size() && par > 0; ++k) {
            const QChar c = codigo.at(k);
            if (c == QLatin1Char('"') || c == QLatin1Char('\''))
                k = fimDoLiteral(codigo, k);
            else if (c == QLatin1Char('('))
                ++par;
            else if (c == QLatin1Char(')'))
                --par;
        }
        const QString nome = m.captured(1) == QLatin1String("SqlSerieDoDocumento") ? QStringLiteral("SERIE_DO_DOCUMENTO")
                                                                                   : QStringLiteral("ESPECIE_DA_NOTA");
        codigo.replace(m.capturedStart(), k - m.capturedStart(), QStringLiteral("QStringLiteral(\"%1\")").arg(nome));
    }
    return codigo;
}

// Whether a source calls one of `nomes`.
bool Chama(const QString &codigo, const QStringList &nomes)
{
    const QRegularExpression chamada(QStringLiteral("\\b(?:%1)\\s*\\(").arg(nomes.join(QLatin1Char('|'))));
    return chamada.match(codigo).hasMatch();
}

// Every piece of `codigo` (comments blanked) that reads the notes in a
// statement: SQL whose literals name one of the tables (an INSERT of values
// only reads nothing); in a source that reads the exit notes, also a piece
// of SQL that names no table but compares a note's kind (a table of filters
// a statement takes one of), as a read of nfsaidas.
QList<Leitura> Leituras(const QString &arquivo, const QString &codigo)
{
    static const QRegularExpression comTabela(QStringLiteral("\\b(?:FROM|JOIN|UPDATE|INTO)\\b"),
                                              QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression saidas(QStringLiteral("\\bnfsaidas\\b"), QRegularExpression::CaseInsensitiveOption);
    const bool leSaidas = saidas.match(codigo).hasMatch();
    static const QRegularExpression variavel(QStringLiteral(
        "^\\s*(?:static\\s+)?(?:inline\\s+)?(?:const\\s+)?(?:QString|auto|QLatin1String|char\\s*\\*\\s*(?:const\\s+)?)"
        "\\s*([A-Za-z_]\\w*)\\s*=([\\s\\S]*)$"));
    static const QRegularExpression tabela(QStringLiteral("\\b(?:nfsaidas|nfsaidasitens|notas_nfe|nfentradas|nfentradasitens)\\b"),
                                           QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression sql(QStringLiteral("\\b(?:SELECT|FROM|JOIN|UPDATE|DELETE|WHERE)\\b"),
                                        QRegularExpression::CaseInsensitiveOption);
    const QList<Funcao> funcoes = funcoesDoCodigo(arquivo, codigo);
    const auto funcaoEm = [&funcoes](qsizetype posicao) {
        for (int k = 0; k < funcoes.size(); ++k)
            if (posicao >= funcoes.at(k).inicio && posicao < funcoes.at(k).fim)
                return k;
        return -1;
    };
    // The texts named by the file's constants, and by each function's locals.
    QHash<int, QHash<QString, QString>> variaveis;
    QList<Leitura> r;
    for (Pedaco p : pedacos(codigo, 0, codigo.size())) {
        if (!p.texto.contains(QLatin1Char('"')))
            continue;
        p.texto = SemRespostasDoKit(p.texto);
        const int f = funcaoEm(p.inicio);
        QHash<QString, QString> daqui = variaveis.value(-1);
        daqui.insert(variaveis.value(f));
        if (const auto v = variavel.match(p.texto); v.hasMatch() && v.captured(2).contains(QLatin1Char('"')))
            variaveis[f].insert(v.captured(1), juntaTexto(v.captured(2), daqui));
        QString texto = juntaTexto(p.texto, daqui).simplified();
        if (leSaidas && !comTabela.match(texto).hasMatch() && MarcaDeEspecie().match(texto).hasMatch())
            texto = QStringLiteral("/* nfsaidas */ ") + texto;
        else if (!tabela.match(texto).hasMatch() || !sql.match(texto).hasMatch())
            continue;
        const qsizetype onde = p.inicio + (p.texto.size() - QStringView(p.texto).trimmed().size() > 0
                                               ? p.texto.indexOf(QStringView(p.texto).trimmed().left(1))
                                               : 0);
        r << Leitura{arquivo, int(codigo.left(onde).count(QLatin1Char('\n'))) + 1, texto, PerguntasAntigas(texto)};
    }
    return r;
}

const Revisada *RevisadaPara(const Leitura &l, Pergunta p)
{
    for (const Revisada &r : kRevisadas)
        if (r.pergunta == p && l.arquivo == QLatin1String(r.arquivo) && l.texto.contains(QString::fromUtf8(r.trecho)))
            return &r;
    return nullptr;
}

// The tax-file writers and the sources they are written in.
struct EscritorDeArquivo
{
    const char *arquivo;
    const char *funcao;
};
const EscritorDeArquivo kEscritores[] = {
    {"fiscal/arquivonfe.cpp", "GravaArquivoNFe"},     {"fiscal/exportafortes.cpp", "GravaArquivoFortes"},
    {"fiscal/exportalider.cpp", "GravaArquivoLider"}, {"fiscal/arquivodief.cpp", "GravaArquivoDIEF"},
    {"fiscal/darf.cpp", "CalculaDARF"},               {"followup/syspdv.cpp", "GravaArquivo"},
};

} // namespace

class TstLeitoresDocumentos : public QObject
{
    Q_OBJECT
    QHash<QString, QString> m_codigos;   // relative path -> code without comments
    QList<Leitura> m_leituras;

private Q_SLOTS:
    void initTestCase()
    {
        QStringList ilegiveis;
        const QHash<QString, QString> fontes = FontesDoPrograma(QStringLiteral(ZENTRIVO_SOURCE_DIR), &ilegiveis);
        QVERIFY2(ilegiveis.isEmpty(), qPrintable(ilegiveis.join(QLatin1Char('\n'))));
        for (auto it = fontes.cbegin(); it != fontes.cend(); ++it) {
            m_codigos.insert(it.key(), semComentarios(it.value()));
            m_leituras << Leituras(it.key(), m_codigos.value(it.key()));
        }
        QVERIFY2(m_codigos.size() > 100, ZENTRIVO_SOURCE_DIR);
    }

    // The reader on small programs of the shapes the tree has: what it
    // finds as a read of the notes and what it takes for an old question.
    void leitor_data()
    {
        QTest::addColumn<QString>("codigo");
        QTest::addColumn<int>("leituras");
        QTest::addColumn<QStringList>("antigas");
        const auto antigas = [](std::initializer_list<Pergunta> l) {
            QStringList r;
            for (Pergunta p : l)
                r << NomeDaPergunta(p);
            return r;
        };
        QTest::newRow("a pad by its series")
            << "void f() { Db::rows(QStringLiteral(\"SELECT numnota FROM nfsaidas WHERE serie <> 'D'\")); }" << 1
            << antigas({Pergunta::Especie, Pergunta::Identidade});
        QTest::newRow("pads by a list of series")
            << "void f() { Db::exec(\"UPDATE nfsaidas SET bloco = 'S' WHERE TRIM(serie) IN ('D', 'NF1')\"); }" << 1
            << antigas({Pergunta::Especie, Pergunta::Identidade});
        QTest::newRow("a pad by its mark")
            << "void f() { Db::rows(QStringLiteral(\"SELECT 1 FROM nfsaidas n WHERE n.bloco <> 'S'\")); }" << 1
            << antigas({Pergunta::Especie});
        QTest::newRow("a generated note by Gerada")
            << "void f() { Db::rows(\"SELECT 1 FROM nfsaidas WHERE Gerada = 'S'\"); }" << 1 << antigas({Pergunta::Especie});
        QTest::newRow("the kind through the kit")
            << "void f() { Db::rows(QStringLiteral(\"SELECT 1 FROM nfsaidas n WHERE \") + SqlEspecieNota(QStringLiteral(\"n\"),"
               " EspecieNota::NFe)); }"
            << 1 << QStringList();
        QTest::newRow("the queue joined by number and series, from a constant")
            << "const char *const kFila = \" FROM notas_nfe q JOIN nfsaidas n ON n.numnota = q.numnota AND IFNULL(n.serie, '')"
               " = q.serie\";\nvoid f() { Db::rows(QStringLiteral(\"SELECT n.numtranssaida\") + QLatin1String(kFila)); }"
            << 2 << antigas({Pergunta::Identidade});
        QTest::newRow("the queue joined by the key")
            << "void f() { Db::rows(\"SELECT 1 FROM notas_nfe q JOIN nfsaidas n ON n.numtranssaida = q.numtranssaida\"); }"
            << 1 << QStringList();
        QTest::newRow("lines by key and number")
            << "void f() { const QString sql = QStringLiteral(\"SELECT i.codprod FROM nfsaidas n JOIN nfsaidasitens i\"\n"
               " \" ON i.numtranssaida = n.numtranssaida AND i.numnota = n.numnota\"); Db::rows(sql); }"
            << 1 << antigas({Pergunta::Identidade});
        QTest::newRow("lines by the number given beside the key")
            << "void f() { Db::rows(\"SELECT i.codprod FROM nfsaidasitens i WHERE i.numnota = ? AND i.numtranssaida = ?\"); }"
            << 1 << antigas({Pergunta::Identidade});
        QTest::newRow("a series in one spelling")
            << "void f() { Db::rows(QStringLiteral(\"SELECT 1 FROM nfsaidas WHERE \") + SqlSerieDoDocumento(QStringLiteral(\"serie\"))"
               " + QStringLiteral(\" = ?\")); }"
            << 1 << QStringList();
        QTest::newRow("a series set is no question")
            << "void f() { Db::exec(QStringLiteral(\"UPDATE nfsaidas SET serie = ? WHERE numtranssaida = ?\")); }" << 1
            << QStringList();
        QTest::newRow("a series copied into the queue")
            << "void f() { Db::exec(\"INSERT INTO notas_nfe (numnota, serie) SELECT numnota, IFNULL(serie, '') FROM nfsaidas\"); }"
            << 1 << QStringList();
        QTest::newRow("an item's CST read")
            << "void f() { Db::rows(\"SELECT i.codprod, i.CST FROM nfsaidasitens i WHERE i.numtranssaida = ?\"); }" << 1
            << antigas({Pergunta::CST});
        QTest::newRow("a table of statements")
            << "const Fonte kSaidas = {\"SELECT n.numtranssaida FROM nfsaidas n WHERE n.tipo IN ('A', 'AB')\",\n"
               " \"SELECT i.CST FROM nfsaidasitens i JOIN nfsaidas n ON n.numnota = i.numnota\"};"
            << 1 << antigas({Pergunta::Especie, Pergunta::Identidade, Pergunta::CST});
        QTest::newRow("a table of filters beside a read of exit notes")
            << "const Filtro kFiltros[] = {{\" AND n.tipo = 'S'\", \"Serviços\"}, {\"\", \"Todas\"}};\n"
               "void f() { Db::rows(QStringLiteral(\"SELECT n.numnota FROM nfsaidas n WHERE n.dtcancel IS NULL\")); }"
            << 2 << antigas({Pergunta::Especie});
        QTest::newRow("a filter through the kit")
            << "QString filtro() { return QStringLiteral(\" AND \") + SqlEspecieNota(QStringLiteral(\"n\"), EspecieNota::Servico); }\n"
               "void f() { Db::rows(QStringLiteral(\"SELECT n.numnota FROM nfsaidas n WHERE n.dtcancel IS NULL\") + filtro()); }"
            << 1 << QStringList();
        QTest::newRow("values inserted read nothing")
            << "void f() { Db::exec(\"INSERT INTO notas_nfe (numnota, serie) VALUES (?, ?)\"); }" << 0 << QStringList();
        QTest::newRow("a table named outside a statement")
            << "void f() { DeclaraColunaTexto(e, QStringLiteral(\"nfsaidas\"), QStringLiteral(\"serie\"), r); }" << 0
            << QStringList();
    }
    void leitor()
    {
        QFETCH(QString, codigo);
        QFETCH(int, leituras);
        QFETCH(QStringList, antigas);
        const QList<Leitura> l = Leituras(QStringLiteral("x/caso.cpp"), semComentarios(codigo));
        QCOMPARE(l.size(), leituras);
        QStringList achadas;
        for (const Leitura &e : l)
            for (Pergunta p : e.antigas)
                if (!achadas.contains(NomeDaPergunta(p)))
                    achadas << NomeDaPergunta(p);
        std::sort(achadas.begin(), achadas.end());
        std::sort(antigas.begin(), antigas.end());
        QCOMPARE(achadas, antigas);
    }

    // Every statement that reads the notes asks a note's kind and a
    // document's identity through the kit, or is reviewed.
    void especieEIdentidade()
    {
        QStringList faltas;
        int lidas = 0;
        for (const Leitura &l : std::as_const(m_leituras)) {
            ++lidas;
            for (Pergunta p : l.antigas) {
                if (p == Pergunta::CST || RevisadaPara(l, p))
                    continue;
                faltas << QStringLiteral("%1:%2 (%3): %4").arg(l.arquivo).arg(l.linha).arg(NomeDaPergunta(p), l.texto);
            }
        }
        QVERIFY2(lidas > 100, qPrintable(QString::number(lidas)));
        for (const QString &f : std::as_const(faltas))
            qWarning().noquote() << f;
        QVERIFY2(faltas.isEmpty(), qPrintable(QStringLiteral("%1 leituras sem o kit").arg(faltas.size())));
    }

    // A statement that reads an item's CST is in a source that asks what the
    // CST owes, or is reviewed.
    void cst()
    {
        QStringList faltas;
        for (const Leitura &l : std::as_const(m_leituras))
            if (l.antigas.contains(Pergunta::CST) && !RevisadaPara(l, Pergunta::CST)
                && !Chama(m_codigos.value(l.arquivo), kRespostas.value(Pergunta::CST)))
                faltas << QStringLiteral("%1:%2: %3").arg(l.arquivo).arg(l.linha).arg(l.texto);
        for (const QString &f : std::as_const(faltas))
            qWarning().noquote() << f;
        QVERIFY2(faltas.isEmpty(), qPrintable(QStringLiteral("%1 leituras do CST sem o kit").arg(faltas.size())));
    }

    // Every tax-file writer is found; one that reads exit notes asks a
    // note's kind (or every statement of it that does is reviewed), and one
    // that reads an item's CST asks what it owes.
    void escritoresDeArquivo_data()
    {
        QTest::addColumn<QString>("arquivo");
        QTest::addColumn<QString>("funcao");
        for (const EscritorDeArquivo &e : kEscritores)
            QTest::newRow(e.funcao) << QString::fromLatin1(e.arquivo) << QString::fromLatin1(e.funcao);
    }
    void escritoresDeArquivo()
    {
        QFETCH(QString, arquivo);
        QFETCH(QString, funcao);
        const QString codigo = m_codigos.value(arquivo);
        QVERIFY2(!codigo.isEmpty(), qPrintable(arquivo));
        bool achada = false;
        for (const Funcao &f : funcoesDoCodigo(arquivo, codigo))
            achada = achada || f.nome == funcao;
        QVERIFY2(achada, qPrintable(funcao));
        static const QRegularExpression saida(QStringLiteral("\\bnfsaidas\\b"), QRegularExpression::CaseInsensitiveOption);
        bool leSaidas = false, especieRevisada = true, leCST = false;
        for (const Leitura &l : std::as_const(m_leituras)) {
            if (l.arquivo != arquivo)
                continue;
            if (saida.match(l.texto).hasMatch()) {
                leSaidas = true;
                especieRevisada = especieRevisada && RevisadaPara(l, Pergunta::Especie);
            }
            leCST = leCST || (l.antigas.contains(Pergunta::CST) && !RevisadaPara(l, Pergunta::CST));
        }
        if (leSaidas && !especieRevisada)
            QVERIFY2(Chama(codigo, kRespostas.value(Pergunta::Especie)),
                     qPrintable(QStringLiteral("%1 lê notas de saída sem perguntar a espécie").arg(funcao)));
        if (leCST)
            QVERIFY2(Chama(codigo, kRespostas.value(Pergunta::CST)),
                     qPrintable(QStringLiteral("%1 lê o CST dos itens sem perguntar o que ele deve").arg(funcao)));
    }

    // No reviewed place is left over: each still names a statement that asks
    // its question its own way.
    void revisadasExistem()
    {
        QStringList sobras;
        for (const Revisada &r : kRevisadas) {
            bool usada = false;
            for (const Leitura &l : std::as_const(m_leituras))
                usada = usada
                        || (l.arquivo == QLatin1String(r.arquivo) && l.texto.contains(QString::fromUtf8(r.trecho))
                            && l.antigas.contains(r.pergunta));
            if (!usada)
                sobras << QStringLiteral("%1: %2").arg(QLatin1String(r.arquivo), QString::fromUtf8(r.trecho));
        }
        QVERIFY2(sobras.isEmpty(), qPrintable(sobras.join(QLatin1Char('\n'))));
    }
};

QTEST_GUILESS_MAIN(TstLeitoresDocumentos)
#include "tst_leitoresdocumentos.moc"
