#include "tests/common/fontesprograma.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <QTest>

// Every write that settles, closes, reverses or deletes a row holding money
// is checked against what its window read, under lock, in its own
// transaction (LidoNaTela). The program's sources are read as text and every
// statement that updates, deletes or overwrites a row of a money table is
// found, whatever its line breaks and however its text is put together
// (adjacent literals, `+`, a local text variable, `.arg`). Such a statement
// passes when it is reached through the re-read:
//   - the function holding it calls LidoNaTela::Confere or ConfereLinha, or a
//     function that does (a wrapper, found here, not listed), before it; or
//   - every call of the function holding it, found in the program, is so
//     reached (the writer a checked caller hands its row to).
// Otherwise it must be one of the reviewed writes below, each saying why: a
// write whose value no window showed. A statement whose table is not in its
// text (`UPDATE %1`, a table taken from a fixed list) counts as a money write
// unless reviewed. MarcaLivroCaixa::Apaga deletes rows of the cash book's
// tables (all of them money tables): each of its calls is such a write.
//
// An order's total is held twice once it is billed: its lines (and the
// header summed from them) and its pending total. Every statement that
// inserts, updates or deletes a row of the order tables (the orders and
// their lines: sales, quotes, service orders, employee purchases and the
// fiscal screens' staging orders all live in them) is found the same way and
// passes when it is reached through the re-read above or through the rule of
// the order's total (TotalPedido::Trava or TotalPedido::Escreve: the order
// locked, a planned one refused, its pending total following its lines in
// the write's transaction), or is reviewed below.

namespace {

// The tables that hold money or its state: titles (and the pending totals,
// parcel 0), credits, exchanges, cheques (lines of contasreceber, their
// ledger, own cheques, batches, staging), vouchers, receipts and their lines,
// the cash book's rows, the till's withdrawals and supplies, bank statements.
const QSet<QString> kTabelasDinheiro = {
    QStringLiteral("contasreceber"), QStringLiteral("contaspagar"),    QStringLiteral("credcli"),
    QStringLiteral("pedidotroca"),   QStringLiteral("vale"),           QStringLiteral("recibo"),
    QStringLiteral("reciboitens"),   QStringLiteral("extratocheque"),  QStringLiteral("cadchequeproprio"),
    QStringLiteral("movcaixa"),      QStringLiteral("deposito"),       QStringLiteral("depositoitens"),
    QStringLiteral("custodia"),      QStringLiteral("custodiaitens"),  QStringLiteral("depositodinheiro"),
    QStringLiteral("extratobancario"), QStringLiteral("pagtitulo"),    QStringLiteral("pagtitulocred"),
    QStringLiteral("cadsangria"),    QStringLiteral("cadabastecimento")};

// The tables of an order's lines and figures.
const QSet<QString> kTabelasPedido = {QStringLiteral("pedido"), QStringLiteral("pedidoitens")};

// Which rule reaches a write: the re-read of what a window showed
// (LidoNaTela), or either that or the rule of the order's total.
enum class Regra
{
    Releitura,
    TotalPedido,
};

struct Revisada
{
    const char *arquivo;   // relative to the source root
    const char *trecho;    // a piece of the statement's text as put together
    const char *porque;
};

// Reviewed writes: no window showed the value they write over or remove,
// or their table is one of a fixed list that holds no money.
const Revisada kRevisadas[] = {
    // Tables from a fixed list without money.
    {"banking/planocontas.cpp", "UPDATE %1 SET Descricao", "a level of the account plan (cadcontacontabilnv1..4)"},
    {"stock/contagem.cpp", "", "the count tables of a stock count (inventario, cadinventario and their lines)"},
    {"production/estrutura.cpp", "DELETE FROM %1", "a bill of materials' lines (its generation's fixed tables)"},
    {"followup/comissoes.cpp", " = CURRENT_DATE", "a commission's paid date on pedido / pedidoitens"},
    {"shell/gradeedicao.cpp", "", "the editing grid's table, only nfsaidasitens (the exit-note editor)"},
    // The kit's generic writers: what reaches them is checked where they are called.
    {"platform/marcalivrocaixa.cpp", "DELETE FROM", "MarcaLivroCaixa::Apaga: every call is checked here as a write"},
    {"shell/registerform.cpp", "UPDATE %1 SET", "a register's write, after save() re-read the row when its register"
                                                " declares it (every money register does: cadastrosDeDinheiroRelidos)"},
    {"till/lancamentocaixa.cpp", "DELETE FROM %1",
     "a till withdrawal or supply (cadsangria, cadabastecimento) of an open till; no screen changes its amount"},
    // Writes whose value no window showed.
    {"banking/cheques.cpp", "SET StatusCH = ? WHERE StatusCH IS NULL",
     "a state given to cheque lines without one (no amount, no owner changes)"},
    {"till/fechamentocaixa.cpp", "",
     "the till closing: what its tab showed, locked and its figures compared with those shown (Encerra)"},
    {"shell/tfrmpincipal.cpp", "update contasreceber set", "the start-up repair of empty columns"},
    {"shell/tlogin.cpp", "vlliq is null or vlliq=0", "receivables of no value removed at login"},
    {"banking/correntistas.cpp", "SET codcor", "the account holder of a cheque, no amount"},
    {"till/tfrmrecebimentocaixa.cpp", "SET historico", "the history typed for a line just settled in the same window"},
    {"till/tfrmrellanccartao.cpp", "SET dtvencimento", "a card line's due date, open lines only, no amount"},
    {"banking/lotecheques.cpp", "", "a batch being built: its own header and lines, locked (travaAberto); the cheques move through MoveCheques"},
    {"payables/pagamentocheques.cpp", "pagtitulo", "the payment's own staging rows, under its hold (pagestagio)"},
    {"payables/pedidofuncionario.cpp", "", "an employee's order and its open vouchers, deleted with it (paid ones refuse)"},
    {"banking/chequeproprio.cpp", "UPDATE cadchequeproprio", "a blank own-cheque leaf filled in as it is used"},
    {"sales/totalpedido.cpp", "UPDATE contasreceber SET vlliq",
     "an order's pending total follows its lines: the rule itself, after the write, in its transaction"},
    {"sales/totalpedido.cpp", "DELETE FROM contasreceber",
     "an order deleted takes its pending total with it: the rule itself, in the deletion's transaction"},
    {"sales/consultapedidos.cpp", "Apaga(MarcaLivroCaixa::Tabela::Receber, pendente",
     "a pending total an earlier conversion left on a quote deleted before billing, with the quote (locked)"},
    {"sales/pedidovenda.cpp", "numped = ? AND parcela = '0'",
     "an order deleted takes its pending total with it (refused once the till planned it); nothing is booked from it"},
    {"till/faturamento.cpp", "Apaga(Tabela::Receber, linhaAplicada",
     "a billing's reversal undoes exactly the rows that order's billing wrote and marked with its number"},
    {"till/faturamento.cpp", "Apaga(Tabela::Pagar, pagarAplicado",
     "a billing's reversal undoes exactly the rows that order's billing wrote and marked with its number"},
    {"till/faturamento.cpp", "SET DtBaixaCredito = NULL",
     "a billing's reversal reopens exactly the credits that order's billing closed"},
    {"till/faturamento.cpp", "SET dtprocessamento = NULL",
     "a billing's reversal reopens exactly the exchanges that order's billing processed"},
    {"till/faturamento.cpp", "Apaga(Tabela::Receber, pendente,",
     "a billing's reversal: the pending total goes only while not planned, and nothing is booked from it"},
    {"till/recibo.cpp", "DELETE FROM reciboitens WHERE coditem",
     "a line the person picked, of a receipt locked open; it books nothing (the settlement checks the lines' total shown)"},
    {"till/recibo.cpp", "DELETE FROM reciboitens WHERE codrecibo = ?",
     "the lines of a new receipt this screen made and discards, locked open (Descarta)"},
    {"till/recibo.cpp", "DELETE FROM recibo WHERE codrecibo = ?",
     "a new receipt this screen made and discards, locked open (Descarta)"},
    {"till/recibo.cpp", "SET cancelado = 'S'", "an open receipt cancelled: nothing is booked"},
    // Writes of the order tables that move no line nor figure of an order
    // in the till's road.
    {"sales/pedidovenda.cpp", "INSERT INTO pedido (", "a new header: no line, no figure yet"},
    {"sales/ordemservico.cpp", "INSERT INTO pedido (", "a new header: no line, no figure yet"},
    {"sales/vendafuncionario.cpp", "INSERT INTO pedido (", "a new header: no line, no figure yet"},
    {"sales/pedidovenda.cpp", "DELETE FROM pedido WHERE numped = ? AND dtfatura IS NULL AND NOT EXISTS",
     "a header with no line, never billed, given up (no figure, no pending total)"},
    {"sales/imprimeconsulta.cpp", "UPDATE pedido SET indice", "the gold value a service order prints, from its own first line"},
    {"till/faturamento.cpp", "UPDATE pedido SET dtfatura = NULL WHERE Estatistica = 'S'",
     "the configured company's reopening, only of orders whose money is nowhere (SqlPedidoComDinheiro: no figure moves)"},
    {"till/faturamento.cpp", "UPDATE pedido SET codfunc = 0", "zeros for an unbilled order's missing seller and commission"},
    {"till/faturamento.cpp", "UPDATE pedido SET VLCOMISSAO = 0", "zeros for an unbilled order's missing commission"},
    {"till/faturamento.cpp", "UPDATE pedido SET dtfatura = NULL WHERE numped = ?",
     "a billing's reversal, with its pending total, only while not planned (the order locked)"},
    {"till/tfrmalteracliente.cpp", "",
     "the customer of an unbilled order, locked and refused once billed; billing compares the customer its list showed"},
    {"fiscal/notadigitada.cpp", "UPDATE pedido SET emissaonf", "a note's number and date stamped on its order"},
    {"fiscal/notaalteravel.cpp", "UPDATE pedido p JOIN nfsaidas n ON n.numped = p.numped SET p.numnota = n.numnota",
     "a renumbered note's number following it onto its order (only an order that listed the note's old number)"},
    {"fiscal/devolucaofornecedor.cpp", "UPDATE pedido SET emissaonf", "a note's number and date stamped on its order"},
    {"fiscal/notanegociar.cpp", "UPDATE pedido SET emissaonf", "a note's number and date stamped on its order"},
    {"fiscal/notapedido.cpp", "", "a note's number and date stamped on (or cleared from) its billed orders"},
    {"fiscal/tfrmgeranotafiscal.cpp", "SET desistiu", "an order left out of the note generator's list"},
    {"fiscal/pedidodigitacao.cpp", "",
     "the fiscal screens' staging orders: outside the statistics, never billed nor planned at the till"},
    {"production/carga.cpp", "", "the loading an order travels in (lote)"},
    {"followup/tfrmrelrenovacaogarantia.cpp", "", "a line's warranty exchange dates"},
    {"followup/comissoes.cpp", "", "the commission's figures and conference marks of orders and lines"},
    {"followup/entregas.cpp", "", "an order's delivery date, closing employee and down payment noted at delivery"},
};

struct Funcao
{
    QString arquivo;
    QString nome;   // last component
    qsizetype inicio = 0;
    qsizetype fim = 0;
};

struct Escrita
{
    QString arquivo;
    int linha = 0;
    QString texto;    // the statement as put together
    QStringList tabelas;
    int funcao = -1;   // index in funcoes, -1 outside any
    qsizetype posicao = 0;
    // A money table's write takes the re-read; one of the order tables only,
    // the re-read or the rule of the order's total.
    Regra regra = Regra::Releitura;
};

// Pieces of code between ; { } (outside literals): a statement, or the part
// of one before an initializer list or a lambda's body.
struct Pedaco
{
    qsizetype inicio;
    QString texto;
};

// The literal at `i` (a quote): its text and where it ends.
qsizetype fimDoLiteral(const QString &s, qsizetype i)
{
    const QChar c = s.at(i);
    qsizetype j = i + 1;
    while (j < s.size() && s.at(j) != c && s.at(j) != QLatin1Char('\n'))
        j += s.at(j) == QLatin1Char('\\') ? 2 : 1;
    return std::min(j, s.size() - 1);
}

QList<Pedaco> pedacos(const QString &s, qsizetype de, qsizetype ate)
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
QString juntaTexto(const QString &p, const QHash<QString, QString> &variaveis)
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

// The tables a statement updates, deletes from or overwrites, in lower
// case; "?" for one not in its text.
QStringList tabelasEscritas(QString sql)
{
    static const QRegularExpression porBloqueio(QStringLiteral("\\bFOR\\s+UPDATE\\b"),
                                                QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression duplicado(
        QStringLiteral("\\bINSERT\\s+(?:IGNORE\\s+)?INTO\\s+(\\S+)[\\s\\S]*?\\bON\\s+DUPLICATE\\s+KEY\\s+UPDATE\\b"),
        QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression atualiza(
        QStringLiteral("\\bUPDATE\\s+(?:LOW_PRIORITY\\s+)?(?:IGNORE\\s+)?([\\s\\S]*?)\\bSET\\b"),
        QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression apaga(
        QStringLiteral("\\bDELETE\\b[\\s\\S]*?\\bFROM\\b([\\s\\S]*?)(?:\\bWHERE\\b|\\bORDER\\b|\\bLIMIT\\b|$)"),
        QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression substitui(QStringLiteral("\\bREPLACE\\s+INTO\\s+([^\\s(]+)"),
                                              QRegularExpression::CaseInsensitiveOption);
    // An insert moves an order's total (a line) or makes its header; it is
    // counted for the order tables only.
    static const QRegularExpression insere(QStringLiteral("\\bINSERT\\s+(?:IGNORE\\s+)?INTO\\s+([^\\s(]+)"),
                                           QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression tabela(QStringLiteral("(?:^|\\bJOIN\\b|,)\\s*([^\\s,()]*)"),
                                           QRegularExpression::CaseInsensitiveOption);
    sql.replace(porBloqueio, QString());
    QStringList r;
    const auto nomeDe = [](QString t) {
        t.remove(QLatin1Char('`'));
        const bool fixo = QRegularExpression(QStringLiteral("^[A-Za-z_]\\w*$")).match(t).hasMatch();
        return fixo ? t.toLower() : QStringLiteral("?");
    };
    for (auto m = duplicado.globalMatch(sql); m.hasNext();)
        r << nomeDe(m.next().captured(1));
    sql.replace(QRegularExpression(QStringLiteral("\\bON\\s+DUPLICATE\\s+KEY\\s+UPDATE\\b"),
                                   QRegularExpression::CaseInsensitiveOption),
                QString());
    const auto referencias = [&](const QString &lista) {
        QStringList t;
        // A subquery in the list (`JOIN (SELECT ...) x`) is read, not written.
        QString semSub = lista;
        static const QRegularExpression sub(QStringLiteral("\\([^()]*\\)"));
        while (semSub.contains(sub))
            semSub.replace(sub, QStringLiteral("\x02"));
        for (auto m = tabela.globalMatch(semSub); m.hasNext();) {
            const QString n = m.next().captured(1);
            if (n.startsWith(QLatin1Char('\x02')))
                continue;
            t << nomeDe(n);
        }
        return t;
    };
    for (auto m = atualiza.globalMatch(sql); m.hasNext();)
        r << referencias(m.next().captured(1).trimmed());
    for (auto m = apaga.globalMatch(sql); m.hasNext();)
        r << referencias(m.next().captured(1).trimmed());
    for (auto m = substitui.globalMatch(sql); m.hasNext();)
        r << nomeDe(m.next().captured(1));
    for (auto m = insere.globalMatch(sql); m.hasNext();)
        if (const QString t = nomeDe(m.next().captured(1)); kTabelasPedido.contains(t))
            r << t;
    return r;
}

bool deDinheiro(const QStringList &tabelas)
{
    for (const QString &t : tabelas)
        if (t == QLatin1String("?") || kTabelasDinheiro.contains(t))
            return true;
    return false;
}

bool dePedido(const QStringList &tabelas)
{
    for (const QString &t : tabelas)
        if (kTabelasPedido.contains(t))
            return true;
    return false;
}

// The money tables of MarcaLivroCaixa's enum.
QString tabelaDoLivro(const QString &e)
{
    static const QHash<QString, QString> t{{QStringLiteral("Pagar"), QStringLiteral("contaspagar")},
                                           {QStringLiteral("Receber"), QStringLiteral("contasreceber")},
                                           {QStringLiteral("Movimento"), QStringLiteral("movcaixa")},
                                           {QStringLiteral("Deposito"), QStringLiteral("deposito")},
                                           {QStringLiteral("ItemDeposito"), QStringLiteral("depositoitens")},
                                           {QStringLiteral("ChequeProprio"), QStringLiteral("cadchequeproprio")}};
    return t.value(e, QStringLiteral("?"));
}

class Fontes
{
public:
    QHash<QString, QString> codigos;   // relative path -> code without comments
    QList<Funcao> funcoes;
    QList<Escrita> escritas;
    // By rule: functions that re-read (directly or through another).
    QSet<QString> envoltorios[2];
    struct Chamada
    {
        int funcao;
        qsizetype posicao;
        QString nome;
        bool membro;   // called on an object (`x.f(`, `p->f(`): maybe not ours
        bool adiado;   // inside what connect() or a timer runs later
    };
    QHash<QString, QList<Chamada>> chamadas;   // by the name called
    QHash<int, QList<Chamada>> chamadasDe;      // by the calling function
    QHash<int, qsizetype> primeiraReleitura[2];    // by rule: where each function first re-reads

    void adiciona(const QString &arquivo, const QString &fonte) { codigos.insert(arquivo, SemComentarios(fonte)); }

    void analisa()
    {
        for (auto it = codigos.cbegin(); it != codigos.cend(); ++it)
            achaFuncoes(it.key(), it.value());
        static const QRegularExpression chamada(QStringLiteral("(?<![\\w])([A-Za-z_]\\w*)\\s*\\("));
        for (int i = 0; i < funcoes.size(); ++i) {
            achaEscritas(i);
            const Funcao &fn = funcoes.at(i);
            const QString corpo = codigos.value(fn.arquivo).mid(fn.inicio, fn.fim - fn.inicio);
            const QList<std::pair<qsizetype, qsizetype>> adiados = trechosAdiados(corpo);
            const auto adiado = [&adiados](qsizetype em) {
                for (const auto &[de, ate] : adiados)
                    if (em >= de && em < ate)
                        return true;
                return false;
            };
            for (auto m = chamada.globalMatch(corpo); m.hasNext();) {
                const auto c = m.next();
                const qsizetype em = c.capturedStart();
                const bool membro = em > 0 && (corpo.at(em - 1) == QLatin1Char('.') || corpo.at(em - 1) == QLatin1Char('>'));
                const Chamada ch{i, fn.inicio + em, c.captured(1), membro, adiado(em)};
                chamadas[ch.nome] << ch;
                chamadasDe[i] << ch;
            }
        }
        for (const Regra r : {Regra::Releitura, Regra::TotalPedido}) {
            achaEnvoltorios(r);
            for (int i = 0; i < funcoes.size(); ++i) {
                qsizetype primeira = -1;
                for (const Chamada &c : chamadasDe.value(i))
                    if (!c.membro && !c.adiado && (envoltorios[int(r)].contains(c.nome) || ehBase(c, r))
                        && (primeira < 0 || c.posicao < primeira)) {
                        primeira = c.posicao;
                        break;
                    }
                primeiraReleitura[int(r)].insert(i, primeira);
            }
        }
    }

    // The rule called in function `f` before `posicao`.
    bool relidoAntes(int f, qsizetype posicao, Regra r) const
    {
        const QHash<int, qsizetype> &primeira = primeiraReleitura[int(r)];
        return f >= 0 && primeira.value(f, -1) >= 0 && primeira.value(f) < posicao;
    }

    // Every call of function `f`'s name, anywhere in the program, reached
    // through the rule (`vistos`: the names on the way, a cycle is not).
    bool chamadasRelidas(int f, QSet<QString> vistos, Regra r) const
    {
        const QString nome = funcoes.at(f).nome;
        if (vistos.contains(nome))
            return false;
        vistos.insert(nome);
        const QList<Chamada> quem = chamadas.value(nome);
        int fora = 0;
        for (const Chamada &c : quem) {
            if (funcoes.at(c.funcao).nome == nome)
                continue;   // itself, or an overload of its own name
            ++fora;
            if (!relidoAntes(c.funcao, c.posicao, r) && !chamadasRelidas(c.funcao, vistos, r))
                return false;
        }
        return fora > 0;
    }

    bool alcancada(const Escrita &e) const
    {
        return relidoAntes(e.funcao, e.posicao, e.regra) || (e.funcao >= 0 && chamadasRelidas(e.funcao, {}, e.regra));
    }

private:
    // LidoNaTela::Confere or ConfereLinha itself; for the order tables also
    // TotalPedido::Trava or TotalPedido::Escreve.
    bool ehBase(const Chamada &c, Regra r) const
    {
        const QString &s = codigos[funcoes.at(c.funcao).arquivo];
        const auto qualificada = [&](QLatin1String ns) {
            return c.posicao >= ns.size() && s.mid(c.posicao - ns.size(), ns.size()) == ns;
        };
        if (c.nome == QLatin1String("Confere") || c.nome == QLatin1String("ConfereLinha"))
            return qualificada(QLatin1String("LidoNaTela::"));
        if (r == Regra::TotalPedido && (c.nome == QLatin1String("Trava") || c.nome == QLatin1String("Escreve")))
            return qualificada(QLatin1String("TotalPedido::"));
        return false;
    }

    // The arguments of connect() and of a timer: what they run, they run later.
    static QList<std::pair<qsizetype, qsizetype>> trechosAdiados(const QString &corpo)
    {
        static const QRegularExpression adia(QStringLiteral("\\b(?:connect|singleShot|AoSairDoCampo)\\s*\\("));
        QList<std::pair<qsizetype, qsizetype>> r;
        for (auto m = adia.globalMatch(corpo); m.hasNext();) {
            const auto c = m.next();
            int par = 0;
            qsizetype k = c.capturedEnd() - 1;
            for (; k < corpo.size(); ++k) {
                const QChar h = corpo.at(k);
                if (h == QLatin1Char('"') || h == QLatin1Char('\'')) {
                    k = fimDoLiteral(corpo, k);
                } else if (h == QLatin1Char('(')) {
                    ++par;
                } else if (h == QLatin1Char(')') && --par == 0) {
                    break;
                }
            }
            r.append({c.capturedStart(), k});
        }
        return r;
    }

    void achaFuncoes(const QString &arquivo, const QString &s)
    {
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
    }

    void achaEscritas(int f)
    {
        const Funcao &fn = funcoes.at(f);
        const QString &s = codigos[fn.arquivo];
        static const QRegularExpression variavel(
            QStringLiteral("^\\s*(?:static\\s+)?(?:const\\s+)?(?:QString|auto|QLatin1String)\\s+([A-Za-z_]\\w*)\\s*=([\\s\\S]*)$"));
        static const QRegularExpression apagaLivro(QStringLiteral("\\bApaga\\s*\\(\\s*(?:MarcaLivroCaixa::)?Tabela::(\\w+)"));
        QHash<QString, QString> variaveis;
        for (const Pedaco &p : pedacos(s, fn.inicio, fn.fim)) {
            if (const auto v = variavel.match(p.texto); v.hasMatch() && v.captured(2).contains(QLatin1Char('"')))
                variaveis.insert(v.captured(1), juntaTexto(v.captured(2), variaveis));
            QStringList tabelas;
            QString texto;
            if (const auto a = apagaLivro.match(p.texto); a.hasMatch()) {
                tabelas << tabelaDoLivro(a.captured(1));
                texto = p.texto.simplified();
            } else if (p.texto.contains(QLatin1Char('"'))) {
                texto = juntaTexto(p.texto, variaveis);
                tabelas = tabelasEscritas(texto);
            }
            const bool dinheiro = deDinheiro(tabelas);
            if (!dinheiro && !dePedido(tabelas))
                continue;
            const qsizetype onde = p.inicio + (p.texto.size() - p.texto.trimmed().size() > 0
                                                   ? p.texto.indexOf(p.texto.trimmed().left(1))
                                                   : 0);
            escritas << Escrita{fn.arquivo, int(s.left(onde).count(QLatin1Char('\n'))) + 1,
                                texto.simplified(), tabelas, f, onde,
                                dinheiro ? Regra::Releitura : Regra::TotalPedido};
        }
    }

    // A name is a re-read when every function of that name calls
    // LidoNaTela::Confere or ConfereLinha (or, for the order tables, the
    // rule of the order's total), or a re-read, itself: a call of it then
    // always re-reads, whichever of them it reaches.
    void achaEnvoltorios(Regra r)
    {
        QSet<QString> &envoltorios = this->envoltorios[int(r)];
        QHash<QString, QList<int>> porNome;
        for (int i = 0; i < funcoes.size(); ++i)
            porNome[funcoes.at(i).nome] << i;
        QSet<int> releem;
        for (int i = 0; i < funcoes.size(); ++i)
            if (funcoes.at(i).arquivo != QLatin1String("platform/lidonatela.cpp"))
                for (const Chamada &c : chamadasDe.value(i))
                    if (!c.adiado && ehBase(c, r))
                        releem.insert(i);
        bool mudou = true;
        while (mudou) {
            mudou = false;
            for (auto it = porNome.cbegin(); it != porNome.cend(); ++it) {
                if (envoltorios.contains(it.key()))
                    continue;
                bool todas = true;
                for (const int i : it.value())
                    todas = todas && releem.contains(i);
                if (todas) {
                    envoltorios.insert(it.key());
                    mudou = true;
                }
            }
            for (int i = 0; i < funcoes.size(); ++i) {
                if (releem.contains(i) || funcoes.at(i).arquivo == QLatin1String("platform/lidonatela.cpp"))
                    continue;
                for (const Chamada &c : chamadasDe.value(i))
                    if (!c.membro && !c.adiado && envoltorios.contains(c.nome)) {
                        releem.insert(i);
                        mudou = true;
                        break;
                    }
            }
        }
    }
};

const Revisada *revisada(const Escrita &e)
{
    for (const Revisada &r : kRevisadas)
        if (e.arquivo == QLatin1String(r.arquivo) && e.texto.contains(QString::fromUtf8(r.trecho)))
            return &r;
    return nullptr;
}

} // namespace

class TstEscritasDinheiro : public QObject
{
    Q_OBJECT
    Fontes programa;

private Q_SLOTS:
    void initTestCase()
    {
        const QString raiz = QStringLiteral(ZENTRIVO_SOURCE_DIR);
        QStringList ilegiveis;
        const QHash<QString, QString> fontes = FontesDoPrograma(raiz, &ilegiveis);
        QVERIFY2(ilegiveis.isEmpty(), qPrintable(ilegiveis.join(QLatin1Char('\n'))));
        for (auto it = fontes.cbegin(); it != fontes.cend(); ++it)
            programa.adiciona(it.key(), it.value());
        QVERIFY2(programa.codigos.size() > 100, qPrintable(raiz));
        programa.analisa();
    }

    // The reader on small programs of the kinds the tree has: what it finds
    // as a money write and whether it is reached through the re-read.
    void leitor_data()
    {
        QTest::addColumn<QString>("codigo");
        QTest::addColumn<int>("escritas");
        QTest::addColumn<bool>("alcancadas");
        QTest::newRow("a plain update, no re-read")
            << "void quita(qint64 k) { Db::exec(QStringLiteral(\"UPDATE contasreceber SET dtquitacao = CURRENT_DATE\"\n"
               " \" WHERE codrec = ?\"), {k}); }"
            << 1 << false;
        QTest::newRow("the re-read before it")
            << "void quita(qint64 k) { LidoNaTela::Confere(LidoNaTela::Tabela::Receber, {{k, 100}});\n"
               " Db::exec(QStringLiteral(\"UPDATE contasreceber SET dtquitacao = CURRENT_DATE WHERE codrec = ?\"), {k}); }"
            << 1 << true;
        QTest::newRow("the re-read after it")
            << "void quita(qint64 k) { Db::exec(\"DELETE FROM credcli WHERE CodCred = ?\", {k});\n"
               " LidoNaTela::Confere(LidoNaTela::Tabela::CreditoCliente, {{k, 100}}); }"
            << 1 << false;
        QTest::newRow("through a wrapper")
            << "void confereTudo(qint64 k) { auto c = LidoNaTela::ConfereLinha(t, v, r); }\n"
               "void quita(qint64 k) { confereTudo(k); Db::exec(QStringLiteral(\"UPDATE vale SET quitado = 'S'\"), {}); }"
            << 1 << true;
        QTest::newRow("a writer every caller re-reads for")
            << "void grava(qint64 k) { Db::exec(QStringLiteral(\"UPDATE contaspagar SET quitado = 'S'\"), {k}); }\n"
               "void a(qint64 k) { LidoNaTela::Confere(T, {}); grava(k); }\n"
               "void b(qint64 k) { LidoNaTela::Confere(T, {}); grava(k); }"
            << 1 << true;
        QTest::newRow("a writer one caller does not re-read for")
            << "void grava(qint64 k) { Db::exec(QStringLiteral(\"UPDATE contaspagar SET quitado = 'S'\"), {k}); }\n"
               "void a(qint64 k) { LidoNaTela::Confere(T, {}); grava(k); }\n"
               "void b(qint64 k) { grava(k); }"
            << 1 << false;
        QTest::newRow("a table joined from a variable")
            << "void f() { const QString juncao = QStringLiteral(\" cadmoeda m JOIN contasreceber r ON r.moeda = m.codmoeda\");\n"
               " Db::exec(QStringLiteral(\"UPDATE\") + juncao + QStringLiteral(\" SET r.dtquitacao = CURRENT_DATE\"), {}); }"
            << 1 << false;
        QTest::newRow("a table given by a member")
            << "void f() { Db::exec(QStringLiteral(\"UPDATE \") + pe.tabelas + QStringLiteral(\" SET x = 1\"), {}); }"
            << 1 << false;
        QTest::newRow("a table given to arg")
            << "void f() { Db::exec(QStringLiteral(\"DELETE FROM %1 WHERE %2 = ?\").arg(t, k), {}); }" << 1 << false;
        QTest::newRow("an update joined to a money table")
            << "void f() { Db::exec(\"UPDATE pedido p LEFT JOIN contasreceber r ON r.numped = p.numped SET r.x = 1\"); }"
            << 1 << false;
        QTest::newRow("an overwriting insert")
            << "void f() { Db::exec(\"INSERT INTO pagtitulo (a) VALUES (?) ON DUPLICATE KEY UPDATE a = 1\"); }" << 1
            << false;
        QTest::newRow("a cash book delete") << "void f() { MarcaLivroCaixa::Apaga(MarcaLivroCaixa::Tabela::Pagar, c, {}); }"
                                            << 1 << false;
        QTest::newRow("a locked read is no write")
            << "void f() { Db::rows(\"SELECT codrec FROM contasreceber WHERE codrec = ? FOR UPDATE\"); }" << 0 << false;
        QTest::newRow("another table") << "void f() { Db::exec(\"UPDATE cadprod SET dtultvenda = NULL WHERE codprod = ?\"); }"
                                       << 0 << false;
        QTest::newRow("a subquery is read")
            << "void f() { Db::exec(\"UPDATE cadprod c JOIN (SELECT codprod FROM contasreceber) t ON t.codprod = c.codprod"
               " SET c.x = 1\"); }"
            << 0 << false;
        QTest::newRow("a money table's insert is no overwrite")
            << "void f() { Db::exec(\"INSERT INTO contasreceber (numped) VALUES (?)\"); }" << 0 << false;
        QTest::newRow("an order's line inserted without the rule")
            << "void f() { Db::exec(\"INSERT INTO pedidoitens (numped, vlliq) VALUES (?, ?)\"); }" << 1 << false;
        QTest::newRow("an order's line inserted through the rule")
            << "void f(qint64 n) { TotalPedido::Escreve(n, db, [&](const TotalPedido::Pedido &) {\n"
               " Db::exec(QStringLiteral(\"INSERT INTO pedidoitens (numped, vlliq) VALUES (?, ?)\"), {n, 1}); }); }"
            << 1 << true;
        QTest::newRow("an order's lines deleted after the order is locked")
            << "void f(qint64 n) { TotalPedido::Trava(n, db); Db::exec(\"DELETE FROM pedidoitens WHERE numped = ?\"); }"
            << 1 << true;
        QTest::newRow("an order's lines deleted before the order is locked")
            << "void f(qint64 n) { Db::exec(\"DELETE FROM pedidoitens WHERE numped = ?\"); TotalPedido::Trava(n, db); }"
            << 1 << false;
        QTest::newRow("an order stamped after the re-read")
            << "void f() { auto c = LidoNaTela::ConfereLinha(t, v, r);\n"
               " Db::exec(\"UPDATE pedido SET dtfatura = CURRENT_DATE WHERE numped = ?\"); }"
            << 1 << true;
        QTest::newRow("a rule of another namespace")
            << "void f(qint64 n) { Outro::Trava(n, db); Db::exec(\"UPDATE pedido SET vlliquido = 0\"); }" << 1 << false;
        QTest::newRow("a money table is not reached by the order's rule")
            << "void f(qint64 n) { TotalPedido::Trava(n, db); Db::exec(\"UPDATE contasreceber SET vlliq = 0\"); }"
            << 1 << false;
        QTest::newRow("text in a comment") << "void f() { // UPDATE contasreceber SET x\n }" << 0 << false;
        QTest::newRow("the REPLACE function") << "void f() { Db::rows(\"SELECT REPLACE(historico, 'a', 'b') FROM vale\"); }"
                                              << 0 << false;
    }
    void leitor()
    {
        QFETCH(QString, codigo);
        QFETCH(int, escritas);
        QFETCH(bool, alcancadas);
        Fontes f;
        f.adiciona(QStringLiteral("x/caso.cpp"), codigo);
        f.analisa();
        QCOMPARE(f.escritas.size(), escritas);
        for (const Escrita &e : std::as_const(f.escritas))
            QVERIFY2(f.alcancada(e) == alcancadas, qPrintable(e.texto));
    }

    // Every write to a money table in the program is reached through the
    // re-read, every write to an order table through the re-read or the rule
    // of the order's total, or reviewed; every reviewed entry still finds its
    // write.
    void escritasRelidasOuRevisadas()
    {
        QStringList faltas;
        QSet<const Revisada *> usadas;
        for (const Escrita &e : std::as_const(programa.escritas)) {
            if (programa.alcancada(e))
                continue;
            if (const Revisada *r = revisada(e)) {
                usadas.insert(r);
                continue;
            }
            faltas << QStringLiteral("%1:%2: [%3] %4")
                          .arg(e.arquivo)
                          .arg(e.linha)
                          .arg(e.tabelas.join(QLatin1Char(',')), e.texto.left(160).replace(QLatin1Char('\x01'), QLatin1Char('?')));
        }
        QStringList sobrando;
        for (const Revisada &r : kRevisadas)
            if (!usadas.contains(&r))
                sobrando << QStringLiteral("%1: %2").arg(QLatin1String(r.arquivo), QString::fromUtf8(r.trecho));
        QVERIFY2(sobrando.isEmpty(), qPrintable(QStringLiteral("revisões que não acham mais nada:\n")
                                                + sobrando.join(QLatin1Char('\n'))));
        faltas.sort();
        for (const QString &f : std::as_const(faltas))
            qInfo().noquote() << f;
        QVERIFY2(faltas.isEmpty(), qPrintable(QStringLiteral("\n%1 escrita(s) em tabela de dinheiro sem reler o que a tela"
                                                              " leu (LidoNaTela) nem revisada:\n")
                                                   .arg(faltas.size())
                                               + faltas.join(QLatin1Char('\n'))));
        // The search reaches the writes it is meant for.
        QVERIFY(programa.escritas.size() > 40);
        int dePedidos = 0;
        for (const Escrita &e : std::as_const(programa.escritas))
            dePedidos += e.regra == Regra::TotalPedido ? 1 : 0;
        QVERIFY(dePedidos > 40);
    }

    // A register of a money table checks its shown columns on save.
    void cadastrosDeDinheiroRelidos()
    {
        static const QRegularExpression tabela(QStringLiteral("\\bsetTable\\s*\\(\\s*QStringLiteral\\(\"(\\w+)\"\\)"));
        QStringList faltas;
        int cadastros = 0;
        for (auto it = programa.codigos.cbegin(); it != programa.codigos.cend(); ++it) {
            if (!it.value().contains(QLatin1String(": RegisterForm(")))
                continue;
            for (auto m = tabela.globalMatch(it.value()); m.hasNext();) {
                const QString t = m.next().captured(1).toLower();
                if (!kTabelasDinheiro.contains(t))
                    continue;
                ++cadastros;
                if (!it.value().contains(QLatin1String("setConfereLidoNaTela(")))
                    faltas << it.key() + QStringLiteral(": ") + t;
            }
        }
        QVERIFY2(faltas.isEmpty(), qPrintable(faltas.join(QLatin1Char('\n'))));
        QVERIFY(cadastros > 0);
    }
};

QTEST_GUILESS_MAIN(TstEscritasDinheiro)
#include "tst_escritasdinheiro.moc"
