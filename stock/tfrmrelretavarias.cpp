/*
 * Lists the stock movements of type MA in a period and prints them as blocks of text lines. The
 * search fills DBGrid1, and Imprime repeats it and then walks through the grid's rows, so the
 * paper follows the period on screen. Positions are counted in columns of 12 to the inch, while
 * the text is set at 17 characters to the inch or narrower; most of the arithmetic converts
 * between the two. LinhaAtual is the line position shared by the printing code and the
 * LinhasRelatorio helper.
 */
#include "tfrmrelretavarias.h"

#include "platform/clock.h"
#include "platform/estilos.h"
#include "platform/numbers.h"
#include "platform/routines.h"
#include "platform/textpage.h"
#include "shell/quebratexto.h"
#include "shell/maskeddateedit.h"
#include "platform/textointeiro.h"

#include <algorithm>
#include <cmath>

namespace {
} // namespace

// Declares the period and the list, then sets the last 30 days up to today and runs the first
// search. The dates must be in place before that search, as it reads them.
TfrmRelRetAvarias::TfrmRelRetAvarias(QWidget *owner) : TfrmRelatorioModelo(owner)
{
    setObjectName(QStringLiteral("frmRelRetAvarias"));
    setWindowTitle(QStringLiteral("Relação de Retirada Avulsa de Avaria"));
    resize(1000, 600);

    DeclaraPeriodo(QStringLiteral("Período:"), d1, "d1", d2, "d2");
    // These names must match the columns returned by btnPesquisarClick; Imprime also reads the
    // rows by them.
    DBGrid1 = DeclaraLista("DBGrid1",
                           {{QStringLiteral("dtmov"), QStringLiteral("Data")},
                            {QStringLiteral("hrmov"), QStringLiteral("Hora")},
                            {QStringLiteral("codmateria"), QStringLiteral("Cód. Prod.")},
                            {QStringLiteral("Referencia"), QStringLiteral("Referencia")},
                            {QStringLiteral("descricao"), QStringLiteral("Descrição")},
                            {QStringLiteral("qtde"), QStringLiteral("Qtde")},
                            {QStringLiteral("motivo"), QStringLiteral("Motivo")},
                            {QStringLiteral("codusur"), QStringLiteral("Cód. Usuário")},
                            {QStringLiteral("usuario"), QStringLiteral("Usuário")}});

    const QDate hoje = Clock::today();
    d1->setDate(hoje.addDays(-30));
    d2->setDate(hoje);
    btnPesquisarClick();
}

// Loads the movements of the period and returns false when no valid period can be read, which also
// stops Imprime.
bool TfrmRelRetAvarias::btnPesquisarClick()
{
    const auto periodo = LePeriodo();
    if (!periodo)
        return false;
    // BETWEEN includes both end dates. The inner join drops movements whose product is not in
    // cadprod, and numtransmp settles the order of rows with equal date, time and description.
    DBGrid1->carregaOuAvisa(QStringLiteral("SELECT e.dtmov, e.hrmov, e.codmateria, p.Referencia, p.descricao, e.qtde,"
                                           " e.motivo, e.codusur, e.usuario FROM extratomp e"
                                           " JOIN cadprod p ON p.codprod = e.codmateria"
                                           " WHERE e.tipomov = 'MA' AND e.dtmov BETWEEN ? AND ?"
                                           " ORDER BY e.dtmov, e.hrmov, p.descricao, e.numtransmp"),
                            {periodo->inicio, periodo->fim});
    return true;
}

void TfrmRelRetAvarias::cabecalho(TextPrinter &rd, int pagina) const
{
    rd.impc(1, 48, QStringLiteral("Relação de Retirada Avulsa de Avarias"), TextStyle{0, false, false, false, true});
    rd.impc(2, 45, QStringLiteral("Período: ") + TextoPeriodo(), k17);
    ImprimeADireita(rd, 2, 96, 17, {TextoPagina(QStringLiteral("Página: "), pagina), TextoImpressoEm(), TextoImpressoPor()});
}

// Prints one block per row: a line with the product and the quantity, then the reason beside the
// user on as many lines as they need, then a rule. An empty list still prints the opening rule and
// returns true.
bool TfrmRelRetAvarias::Imprime(TextPrinter &rd)
{
    if (!btnPesquisarClick())
        return false;
    rd.setTitle(QStringLiteral("Relação de Retirada Avulsa de Avarias"));
    rd.setSemAcento(true);
    rd.setPageStart([this, &rd](int pagina) { cabecalho(rd, pagina); });
    rd.abrir();
    LinhasRelatorio linhas(rd, 6, 63);
    rd.imp(LinhaAtual, 1, LinhaTracejada);
    ++LinhaAtual;
    for (const QSqlRecord &r : DBGrid1->modelo()->registros()) {
        rd.impf(LinhaAtual, 1, QStringLiteral("Data: ") + TextoData(r.value(QStringLiteral("dtmov"))), k17);
        rd.impf(LinhaAtual, 15, QStringLiteral("Hora: ") + r.value(QStringLiteral("hrmov")).toTime().toString(QStringLiteral("hh:mm:ss")), k17);
        rd.impf(LinhaAtual, 30, QStringLiteral("Cód.Prod: ") + r.value(QStringLiteral("codmateria")).toString(), k17);
        // The reference (20 characters) in the 16 columns before the
        // product, narrower when longer.
        const QString referencia = QStringLiteral("Ref.: ") + r.value(QStringLiteral("Referencia")).toString();
        // The 16 columns hold 22 characters at 17 to the inch (16 * 17 / 12 = 22.7). A full
        // reference has 26 with its label, which needs 20 to the inch, where 26.7 fit.
        rd.impf(LinhaAtual, 43, referencia, TextStyle{PassoQueCabe(referencia, 60 - 43 - 1, 17)});
        // The quantity from 90, or ending at the paper's edge (narrower)
        // when longer ("Qtde: 99940,999" ran past it), the product's
        // description narrowing before it.
        const QString qtde = QStringLiteral("Qtde: ") + FormatFloat(QString(), r.value(QStringLiteral("qtde")).toDouble());
        const int passoQtde = PassoQueCabe(qtde, 96 - 90 + 1, 17);
        // Counted from zero, so 89 is column 90. "Qtde: 99940,999" has 15 characters; at 20 to the
        // inch they take 9 columns, so the text starts at 96 - 9 = 87, which is column 88, and
        // ends at the edge.
        const double inicioQtde = std::min(89.0, 96 - qtde.size() * 12.0 / passoQtde);
        // The tiny addition keeps a start that should be whole, such as 87, from being rounded
        // down to 86 by floating-point error.
        rd.impf(LinhaAtual, int(std::floor(inicioQtde + 1e-9)) + 1, qtde, TextStyle{passoQtde});
        const QString produto = QStringLiteral("Produto: ") + CortaEmColunas(r.value(QStringLiteral("descricao")).toString(), 30);
        // The width runs from column 60 to one character before the quantity. A short quantity
        // leaves int(89 - 0.7) - 59 = 29 columns; one starting at 87 at 20 to the inch leaves 27,
        // where 39 characters no longer fit at 17.
        rd.impf(LinhaAtual, 60, produto, TextStyle{PassoQueCabe(produto, int(inicioQtde - 12.0 / passoQtde) - 59, 17)});
        linhas.proxima();
        // The reason in the columns before the user's, narrower when longer,
        // going on under itself when not even 20 cpi holds it there.
        const TextoEmCelula motivo =
            NaCelula(QStringLiteral("Motivo: ") + r.value(QStringLiteral("motivo")).toString(), 70 - 1 - 1, 17);
        // The user from 70 to the paper's edge, narrower when longer, going
        // on under itself when not even 20 cpi holds it there.
        const TextoEmCelula usuario =
            NaCelula(QStringLiteral("Usuário: ") + r.value(QStringLiteral("codusur")).toString() + QStringLiteral(" - ")
                         + r.value(QStringLiteral("usuario")).toString(),
                     96 - 70 + 1, 17);
        // Runs for the longer of the two cells: a reason of one line beside a user of three gives
        // three passes, the last two printing the user alone.
        for (int k = 0; k < std::max(usuario.linhas.size(), motivo.linhas.size()); ++k) {
            // The first pass uses the line already reached above; the later ones move on before
            // printing, so the cells are not printed over each other.
            if (k > 0)
                linhas.proxima();
            if (k < motivo.linhas.size())
                rd.impf(LinhaAtual, 1, motivo.linhas.at(k), TextStyle{motivo.passo});
            if (k < usuario.linhas.size())
                rd.impf(LinhaAtual, 70, usuario.linhas.at(k), TextStyle{usuario.passo});
        }
        linhas.proxima();
        rd.imp(LinhaAtual, 1, LinhaTracejada);
        linhas.proxima();
    }
    return true;
}
