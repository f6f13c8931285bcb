/*
 * Lists orders whose product guarantee falls due in a period, lets the user record an exchange,
 * and prints the list as blocks of text. The constructor first has the database fill in missing
 * due dates in pedidoitens.dtprevtroca, on which both the search and the city list depend.
 * btnPesquisarClick builds the query from the filters; InformarTrocaClick and Imprime both call
 * it, so the grid is fresh after a change and before printing. Imprime measures each block before
 * printing it, so that a block is not split between pages.
 */
#include "tfrmrelrenovacaogarantia.h"

#include "platform/clock.h"
#include "platform/db.h"
#include "platform/dialogs.h"
#include "platform/like.h"
#include "platform/numbers.h"
#include "platform/routines.h"
#include "platform/textpage.h"
#include "shell/quebratexto.h"
#include "shell/grupoopcoes.h"
#include "shell/maskeddateedit.h"
#include "platform/textointeiro.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QHBoxLayout>

TfrmRelRenovacaoGarantia::TfrmRelRenovacaoGarantia(QWidget *owner) : TfrmRelatorioModelo(owner)
{
    setObjectName(QStringLiteral("frmRelRenovacaoGarantia"));
    setWindowTitle(QStringLiteral("Relação de Renovação Garantia"));
    resize(1200, 620);
    DeclaraPeriodo(QStringLiteral("Digite o período da Renovação de Garantia:"), edtData1, "edtData1", edtData2,
                   "edtData2");
    edtCliente = FiltroNome("edtCliente", QStringLiteral("Digite os dados do cliente:"));
    rgFiltro = FiltroOpcoes("rgFiltro", QStringLiteral("Filtrar Pesquisa:"),
                            {QStringLiteral("Razão Social (Nome)"), QStringLiteral("Nome Fantasia"),
                             QStringLiteral("Telefone (00) 0000-0000")},
                            3);
    chkCidade = new QCheckBox(QStringLiteral("Filtrar por Cidade"), Panel1);
    chkCidade->setObjectName(QStringLiteral("chkCidade"));
    segundaLinha()->addWidget(chkCidade);
    cbxCidade = FiltroCombo("cbxCidade", {});
    // Matches the unticked box; from here on the toggled handler below keeps the two in step.
    cbxCidade->setEnabled(false);
    DBGrid1 = DeclaraLista("DBGrid1", {{QStringLiteral("dtvencimento"), QStringLiteral("Dt Vencimento")},
                                       {QStringLiteral("dtpedido"), QStringLiteral("Dt. Pedido")},
                                       {QStringLiteral("vencimento"), QStringLiteral("Vencimento")},
                                       {QStringLiteral("DiasGarantia"), QStringLiteral("Garantia")},
                                       {QStringLiteral("codcli"), QStringLiteral("CodCli")},
                                       {QStringLiteral("cliente"), QStringLiteral("Cliente")},
                                       {QStringLiteral("fantasia"), QStringLiteral("Fantasia")},
                                       {QStringLiteral("endereco"), QStringLiteral("Endereço")},
                                       {QStringLiteral("bairro"), QStringLiteral("Bairro")},
                                       {QStringLiteral("cidade"), QStringLiteral("Cidade")},
                                       {QStringLiteral("tel1"), QStringLiteral("Fone")},
                                       {QStringLiteral("tel2"), QStringLiteral("Fone2")},
                                       {QStringLiteral("descricao"), QStringLiteral("Produto")},
                                       {QStringLiteral("qt"), QStringLiteral("Qtde"), QStringLiteral("#,##0.###")},
                                       {QStringLiteral("punit"), QStringLiteral("Preço"), QStringLiteral("##,##0.00")}});
    auto *informar = new QAction(QStringLiteral("Informar Troca"), DBGrid1);
    informar->setObjectName(QStringLiteral("InformarTroca"));
    // With this policy Qt builds the context menu from the grid's own actions; addAction alone
    // would not make one appear on a right click.
    DBGrid1->setContextMenuPolicy(Qt::ActionsContextMenu);
    DBGrid1->addAction(informar);
    connect(informar, &QAction::triggered, this, [this] { InformarTrocaClick(); });
    connect(chkCidade, &QCheckBox::toggled, this, [this](bool on) {
        cbxCidade->setEnabled(on);
        btnPesquisarClick();
    });
    // activated is sent only for a choice by the user, so leCidades can clear and refill the combo
    // without starting searches.
    connect(cbxCidade, &QComboBox::activated, this, [this] { btnPesquisarClick(); });

    // The renewal day of every guaranteed line of a billed order that has
    // none yet: the order day plus the product's guarantee days.
    Db::exec(QStringLiteral("UPDATE pedidoitens i JOIN pedido p ON p.numped = i.numped"
                            " JOIN cadprod c ON c.codprod = i.codprod"
                            " SET i.dtprevtroca = ADDDATE(i.dtpedido, c.DiasGarantia)"
                            " WHERE p.dtfatura IS NOT NULL AND c.DiasGarantia > 0 AND i.dtprevtroca IS NULL"));
    // The update above touches only lines whose dtprevtroca is null, so a date once set stays even
    // if the product's DiasGarantia changes later. An order of 1 March with 90 days gets 30 May.
    const QDate hoje = Clock::today();
    edtData1->setDate(QDate(hoje.year(), hoje.month(), 1));
    edtData2->setDate(hoje);
    rgFiltro->setItemIndex(0);
    // Needs the update and the period first: a line whose dtprevtroca is still null matches no
    // BETWEEN and would be missing.
    btnPesquisarClick();
    leCidades();
}

// Offers the cities that have a guarantee due in the period and no exchange recorded. With an
// unreadable period the present entries stay.
void TfrmRelRenovacaoGarantia::leCidades()
{
    const auto p = LePeriodo();
    if (!p)
        return;
    // Saved because clear() also drops the current choice, which is put back by its text at the
    // end.
    const QString atual = cbxCidade->currentText();
    cbxCidade->clear();
    for (const QSqlRecord &r : Db::rows(QStringLiteral("SELECT DISTINCT cl.cidade FROM pedidoitens i"
                                                       " JOIN pedido p ON p.numped = i.numped"
                                                       " JOIN cadprod c ON c.codprod = i.codprod"
                                                       " JOIN cadcliente cl ON cl.codcli = p.codcli"
                                                       " WHERE c.DiasGarantia > 0 AND i.dttroca IS NULL"
                                                       " AND i.dtprevtroca BETWEEN ? AND ? ORDER BY cl.cidade LIMIT 2000"),
                                        {p->inicio, p->fim}))
        cbxCidade->addItem(r.value(0).toString());
    cbxCidade->setCurrentText(atual);
}

// Returns false only when the period cannot be read. The inner query picks the lowest coditem of
// each order among the lines that pass the filters, and the outer one fetches that line's details.
// vencimento is the days since the order less the guarantee days: 100 days after the order, a
// 90-day guarantee gives 10, and a negative number means days still to run. The descending order
// puts the longest overdue first.
bool TfrmRelRenovacaoGarantia::btnPesquisarClick()
{
    const auto p = LePeriodo();
    if (!p)
        return false;
    m_periodo = p;
    // In the order of the rgFiltro options, as the selected index picks the condition.
    static const QString kFiltros[] = {QStringLiteral(" AND cl.cliente LIKE ?"), QStringLiteral(" AND cl.fantasia LIKE ?"),
                                       QStringLiteral(" AND cl.tel1 LIKE ?")};
    // The clamp keeps the index inside the array: -1, when no option is selected, becomes 0 and
    // searches by name.
    QString filtro = kFiltros[std::clamp(rgFiltro->itemIndex(), 0, 2)] + QLatin1String(kLikeEscape);
    // Bound by position, so the order must follow the placeholders: the two dates of the inner
    // query, then the pattern, then the city if asked for.
    QVariantList valores{p->inicio, p->fim, PadraoPrefixo(edtCliente->text())};
    if (chkCidade->isChecked()) {
        // The condition and its value are added together; one without the other would leave the
        // placeholders and the values out of step.
        filtro += QStringLiteral(" AND cl.cidade = ?");
        valores << cbxCidade->currentText();
    }
    // One row an order: its first line with a guarantee due in the period.
    DBGrid1->carregaOuAvisa(
        QStringLiteral("SELECT i.coditem, cl.codcli, cl.cliente, cl.fantasia,"
                       " CONCAT(TRIM(IFNULL(cl.endereco, '')), ', ', IFNULL(cl.numero, '')) endereco, cl.bairro, cl.cpf,"
                       " cl.cnpj, cl.cidade, cl.tel1, cl.tel2, c.descricao, c.DiasGarantia, i.dtpedido, i.qt, i.punit,"
                       " i.vlliq, DATEDIFF(CURRENT_DATE, i.dtpedido) - c.DiasGarantia vencimento,"
                       " i.dtprevtroca dtvencimento, c.codprod"
                       " FROM (SELECT MIN(i.coditem) coditem FROM pedidoitens i JOIN pedido p ON p.numped = i.numped"
                       " JOIN cadprod c ON c.codprod = i.codprod JOIN cadcliente cl ON cl.codcli = p.codcli"
                       " WHERE c.DiasGarantia > 0 AND p.dtfatura IS NOT NULL AND i.dttroca IS NULL"
                       " AND i.dtprevtroca BETWEEN ? AND ?")
            + filtro
            + QStringLiteral(" GROUP BY p.numped) f JOIN pedidoitens i ON i.coditem = f.coditem"
                             " JOIN pedido p ON p.numped = i.numped JOIN cadprod c ON c.codprod = i.codprod"
                             " JOIN cadcliente cl ON cl.codcli = p.codcli ORDER BY vencimento DESC, i.coditem LIMIT 2000"),
        valores);
    return true;
}

// Records the exchange on the listed line only, not on the whole order. It is found by coditem,
// which is not a grid column but has to stay in the SELECT for this.
void TfrmRelRenovacaoGarantia::InformarTrocaClick()
{
    const QSqlRecord r = DBGrid1->registroAtual();
    if (r.isEmpty())
        return;
    if (!Dialogs::question(QStringLiteral("Informar a troca do produto?"), QStringLiteral("Atenção")))
        return;
    Db::exec(QStringLiteral("UPDATE pedidoitens SET dttroca = CURRENT_DATE WHERE coditem = ?"),
             {r.value(QStringLiteral("coditem"))});
    btnPesquisarClick();
}

// Searches again, so the paper follows the filters as they stand now. With an unreadable period or
// no rows it returns false before touching rd.
bool TfrmRelRenovacaoGarantia::Imprime(TextPrinter &rd)
{
    if (!btnPesquisarClick() || DBGrid1->quantidade() == 0)
        return false;
    rd.setTitle(QStringLiteral("Relação de Renovação Garantia"));
    rd.setSemAcento(true);
    const QString periodo = TextoPeriodo();
    const QString cidade = chkCidade->isChecked() ? cbxCidade->currentText() : QStringLiteral("TODAS");
    // The texts are captured by value so that each page of the report gets the same heading, while
    // rd is the caller's printer and is captured by reference.
    rd.setPageStart([&rd, periodo, cidade](int pagina) {
        rd.impc(1, 48, QStringLiteral("Relação de Renovação de Garantia"), TextStyle{12, false, false, false, true});
        rd.impc(2, 48, QStringLiteral("Período: ") + periodo, TextStyle{12});
        rd.impc(3, 48, QStringLiteral("Cidade: ") + cidade, TextStyle{12, true});
        ImprimeADireita(rd, 2, 96, 17,
                        {TextoPagina(QStringLiteral("Página: "), pagina), TextoImpressoEm(), TextoImpressoPor()});
        // The heading ends with this rule on row 5, which is why blocks start on row 6, here and
        // after each page break.
        rd.imp(5, 1, LinhaTracejada);
    });
    rd.abrir();
    int linha = 6;
    for (const QSqlRecord &r : DBGrid1->modelo()->registros()) {
        // The CNPJ is used when it does not start with a dot and ContaCaracteres gives more than
        // 9; otherwise the CPF is printed. An input mask left blank trims down to text starting
        // with a dot, and an empty field fails the count, so both fall to the CPF.
        const QString cnpj = r.value(QStringLiteral("cnpj")).toString().trimmed();
        const QString doc = !cnpj.startsWith(QLatin1Char('.')) && ContaCaracteres(cnpj) > 9
                                ? QStringLiteral("CNPJ    : ") + cnpj
                                : QStringLiteral("CPF     : ") + r.value(QStringLiteral("cpf")).toString();
        // Three fields a line, in rooms of 39, 30 and 27 columns: a text longer
        // than its room at 17 cpi prints at 20, and one longer still goes on
        // under itself, cut at blanks, the block one line taller (long names
        // and addresses ran into the next field and past the paper).
        struct Campo
        {
            QString texto;
            bool negrito = false;
        };
        // Four lines of three fields. The loops below run to 3 and use the same index for kColunas
        // and kSalas, so a line with fewer fields would be read past its end.
        const QList<QList<Campo>> linhas = {
            {{QStringLiteral("Dt.Prev.Troca: ") + TextoData(r.value(QStringLiteral("dtvencimento"))), true},
             {QStringLiteral("Dt. Pedido: ") + TextoData(r.value(QStringLiteral("dtpedido")))},
             {QStringLiteral("Garantia: ") + r.value(QStringLiteral("DiasGarantia")).toString() + QStringLiteral(" dias")}},
            {{QStringLiteral("Cliente : ") + r.value(QStringLiteral("codcli")).toString() + QStringLiteral(" - ")
              + r.value(QStringLiteral("cliente")).toString()},
             {doc},
             {QStringLiteral("Vencim. : ") + r.value(QStringLiteral("vencimento")).toString()}},
            {{QStringLiteral("Endereço: ") + r.value(QStringLiteral("endereco")).toString()},
             {QStringLiteral("Bairro  : ") + r.value(QStringLiteral("bairro")).toString()},
             {QStringLiteral("Cidade  : ") + r.value(QStringLiteral("cidade")).toString(), true}},
            {{QStringLiteral("Produto : ") + r.value(QStringLiteral("descricao")).toString()},
             {QStringLiteral("Qt./Pr. : ")
              + FormatFloat(QStringLiteral("#,##0.###"), r.value(QStringLiteral("qt")).toDouble()) + QLatin1Char(' ')
              + FormatarPreco(QStringLiteral("'R$ '##,##0.00"), r.value(QStringLiteral("punit")).toDouble())},
             {QStringLiteral("Fone(s) : ") + r.value(QStringLiteral("tel1")).toString() + QLatin1Char(' ')
              + r.value(QStringLiteral("tel2")).toString()}},
        };
        // Each room ends where the next field starts: 1 + 39 = 40 and 40 + 30 = 70. The last one
        // reaches column 96, the right edge also used in the heading.
        constexpr int kColunas[] = {1, 40, 70};
        constexpr int kSalas[] = {39, 30, 27};
        QList<QList<QStringList>> partes;   // per line, per field: its printed lines
        int altura = 1;                      // the dashed rule
        for (const QList<Campo> &l : linhas) {
            QList<QStringList> campos;
            qsizetype alturaLinha = 1;
            for (int i = 0; i < 3; ++i) {
                const QString &t = l.at(i).texto;
                // Rooms are counted in columns of 12 to the inch, so at 20 they hold 20/12 as many
                // characters: 39 gives 65, 30 gives 50 and 27 gives 45. In the first room 65
                // characters still pass, as 65 * 12 = 780 = 39 * 20; with 66 the product is 792
                // and the text is broken.
                campos << (PassoQueCabe(t, kSalas[i], 17) < 20 || t.size() * 12 <= kSalas[i] * 20
                               ? QStringList{t}
                               : QuebraTexto(t, kSalas[i] * 20 / 12));
                alturaLinha = std::max(alturaLinha, campos.last().size());
            }
            partes << campos;
            // A line is as tall as its tallest field. Four unbroken lines and the rule make 5.
            altura += int(alturaLinha);
        }
        // A taller block that would end past the page's last block line starts a new page.
        if (linha > 6 && linha + altura - 1 > 68) {
            // A block of 5 rows may start as late as row 64, as 64 + 5 - 1 = 68; one of 6 rows
            // starting there would end on 69 and moves on. A block already at row 6 stays, since a
            // new page would give it no more room.
            rd.novapagina();
            linha = 6;
        }
        for (int l = 0; l < partes.size(); ++l) {
            qsizetype alturaLinha = 1;
            for (int i = 0; i < 3; ++i) {
                const QStringList &p = partes.at(l).at(i);
                // Broken text was cut to the width that fits at 20, so it must be printed at 20.
                // An unbroken one takes the pitch found for its room, starting from 17.
                const int passo = p.size() > 1 ? 20 : PassoQueCabe(p.first(), kSalas[i], 17);
                for (int k = 0; k < p.size(); ++k)
                    rd.impf(linha + k, kColunas[i], p.at(k), TextStyle{passo, linhas.at(l).at(i).negrito});
                alturaLinha = std::max(alturaLinha, p.size());
            }
            // Moves on by the tallest field, so the next line starts below all three.
            linha += int(alturaLinha);
        }
        rd.imp(linha, 1, LinhaTracejada);
        ++linha;
        // From row 65 even the shortest block, 5 rows, would end on 69. With such blocks the
        // starts run 6, 11 and so on to 61; the twelfth ends on row 65, linha becomes 66 and the
        // page is turned.
        if (linha > 64) {
            rd.novapagina();
            linha = 6;
        }
    }
    return true;
}
