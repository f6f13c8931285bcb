/*
 * Builds the money statements by management account as SQL text with bound values, reads them and
 * prints them. Partes writes the parts that both statements share; Movimentos adds deposits and
 * own cheques, MovimentosConta narrows to one account, and Uniao joins the parts into one
 * Consulta. Le runs one Consulta for the lines of the period and wraps the other in Saldo for the
 * balance before it. Placeholders are positional, so values must be appended in the order of their
 * parts. The screen keeps the result in m_extrato, which Imprime prints, so a search must come
 * first.
 */
#include "banking/tfrmextratocontasgerenciais.h"

#include "banking/livrocaixa.h"

#include "banking/fluxocaixa.h"
#include "banking/tfrmextratoconta.h"
#include "platform/clock.h"
#include "platform/db.h"
#include "platform/dialogs.h"
#include "platform/estilos.h"
#include "platform/leituranumeros.h"
#include "platform/numbers.h"
#include "platform/routines.h"
#include "platform/textpage.h"
#include "shell/relatoriotexto.h"
#include "shell/maskeddateedit.h"
#include "shell/quebratexto.h"
#include "till/planocaixa.h"
#include "platform/textointeiro.h"

namespace ExtratoContas {

namespace {

// The date condition of one part of the statement and its values.
QString Condicao(const QString &coluna, Faixa faixa)
{
    // The two ranges meet without overlapping: for 01/03 to 31/03 a move of 01/03 is a line of the
    // period and one of 28/02 goes into the balance before it. A row without a date meets neither
    // condition, so unpaid titles drop out here.
    return faixa == Faixa::Periodo ? coluna + QStringLiteral(" BETWEEN ? AND ?") : coluna + QStringLiteral(" < ?");
}

// Appends what the placeholders of Condicao take: two dates for Periodo, one for Anterior. Both
// functions must branch alike, or the values of later parts shift.
void Valores(QVariantList &valores, const Periodo &periodo, Faixa faixa)
{
    valores << periodo.inicio;
    if (faixa == Faixa::Periodo)
        valores << periodo.fim;
}

// The payables paid to suppliers, employees and customers and the receipts
// of employees and customers: the five parts both statements share. Equal
// lines are different payments, so the parts are joined with UNION ALL. A
// payable counts by its payment date, whether marked settled or not, and is
// listed wherever it counts, so that every figure is the sum of its lines.
void Partes(QStringList &partes, QVariantList &valores, const Periodo &periodo, Faixa faixa,
            const QString &filtroPagar, const QString &filtroReceber, const QVariantList &valoresFiltro)
{
    struct Credor
    {
        const char *coluna;
        const char *tabela;
        const char *chave;
        const char *nome;
    };
    // Table and column names cannot be bound as values, so they enter the text from this fixed
    // table. Its order matters: origem numbers the rows 1 to 3, and the receipts below pick their
    // two rows by index.
    const Credor credores[] = {{"codfornec", "cadfornec", "codfornec", "fornecedor"},
                               {"codfunc", "cadfunc", "codfunc", "nome"},
                               {"codcli", "cadcliente", "codcli", "cliente"}};
    int origem = 1;
    for (const Credor &c : credores) {
        // The inner join leaves out a payable whose creditor code has no match in the table, while
        // the LEFT JOIN keeps one without a management account. The aliases of the first part name
        // the columns of the whole union; the other parts match by position.
        partes << QStringLiteral("SELECT cp.dtpagamento AS data, cp.%1 AS codigo, x.%4 AS origem_destino,"
                                 " cp.historico AS historico, 0 AS entrada, IFNULL(cp.vlpago, 0) AS saida,"
                                 " cg.descricao AS conta, %5 AS origem, cp.coddebito AS chave"
                                 " FROM contaspagar cp JOIN %2 x ON x.%3 = cp.%1"
                                 " LEFT JOIN cadcontagerencial cg ON cg.codconta = cp.codconta WHERE %6%7")
                      .arg(QLatin1String(c.coluna), QLatin1String(c.tabela), QLatin1String(c.chave),
                           QLatin1String(c.nome), QString::number(origem), Condicao(QStringLiteral("cp.dtpagamento"), faixa),
                           filtroPagar);
        Valores(valores, periodo, faixa);
        valores << valoresFiltro;
        ++origem;
    }
    // Origem goes on to 4 and 5 here. An empty or NULL historico gives way to the account's
    // description. Unlike the payables, a receipt without an existing account is not listed,
    // because that join is an inner one.
    for (const Credor &c : {credores[1], credores[2]}) {
        partes << QStringLiteral("SELECT cr.dtquitacao, cr.%1, x.%4, IFNULL(NULLIF(cr.historico, ''), cg.descricao),"
                                 " IFNULL(cr.vlliq, 0), 0, cg.descricao, %5, cr.codrec"
                                 " FROM contasreceber cr JOIN %2 x ON x.%3 = cr.%1"
                                 " JOIN cadcontagerencial cg ON cg.codconta = cr.codconta WHERE %6%7")
                      .arg(QLatin1String(c.coluna), QLatin1String(c.tabela), QLatin1String(c.chave),
                           QLatin1String(c.nome), QString::number(origem), Condicao(QStringLiteral("cr.dtquitacao"), faixa),
                           filtroReceber);
        Valores(valores, periodo, faixa);
        valores << valoresFiltro;
        ++origem;
    }
}

// The ORDER BY comes once, after the last part, and sorts the whole union; origem and chave settle
// the order within a day. Saldo looks for this text to cut it off.
Consulta Uniao(const QStringList &partes, const QVariantList &valores)
{
    return {partes.join(QStringLiteral(" UNION ALL ")) + QStringLiteral(" ORDER BY data, origem, chave"), valores};
}

} // namespace

// EXISTS lists an account once, however many titles it has in the period. Deposits and own cheques
// carry a fixed text instead of an account, so they bring no row here. The period is bound once
// per subquery.
Consulta ContasDoPeriodo(const Periodo &periodo)
{
    return {QStringLiteral("SELECT cg.codconta, cg.descricao FROM cadcontagerencial cg"
                           " WHERE EXISTS (SELECT 1 FROM contasreceber cr WHERE cr.codconta = cg.codconta"
                           " AND cr.dtquitacao BETWEEN ? AND ?)"
                           " OR EXISTS (SELECT 1 FROM contaspagar cp WHERE cp.codconta = cg.codconta"
                           " AND cp.dtpagamento BETWEEN ? AND ?)"
                           " ORDER BY cg.descricao, cg.codconta"),
            {periodo.inicio, periodo.fim, periodo.inicio, periodo.fim}};
}

Consulta Movimentos(const Periodo &periodo, Faixa faixa)
{
    QStringList partes;
    QVariantList valores;
    // Without filters the five shared parts bind their dates alone. The parts added below must
    // give the same nine columns in the same order. For Periodo the eight parts bind 16 values,
    // for Anterior 8.
    Partes(partes, valores, periodo, faixa, {}, {}, {});
    // The cheque deposits as the cash book reads them (one view serves both).
    partes << QStringLiteral("SELECT d.DtReal, d.NumBanco, d.banco, ") + LivroCaixa::DescricaoDepositoCheque(QStringLiteral("d"))
                  + QStringLiteral(", 0, d.centavos / 100, 'Depósito em Cheque', 6, d.CodDeposito"
                                   " FROM vw_depositocheque d WHERE d.centavos > 0 AND ")
                  + Condicao(QStringLiteral("d.DtReal"), faixa);
    Valores(valores, periodo, faixa);
    // In MySQL CONCAT gives NULL when one argument is NULL, hence the IFNULL around each field.
    // The LEFT JOIN keeps a deposit whose bank is not registered. Deposits fill the sixth column,
    // saida, while the own cheques below fill the fifth, entrada.
    partes << QStringLiteral("SELECT d.DtReal, d.NumBanco, b.banco, CONCAT('Depósito feito em Dinheiro em: ',"
                             " IFNULL(b.banco, ''), ' - Agencia: ', IFNULL(d.Agencia, ''), ' Conta: ',"
                             " IFNULL(d.ContaCorrente, '')), 0, IFNULL(d.Valor, 0), 'Depósito em Dinheiro', 7,"
                             " d.CodDeposito FROM depositodinheiro d LEFT JOIN bancos b ON b.codbanco = d.NumBanco"
                             " WHERE ")
                  + Condicao(QStringLiteral("d.DtReal"), faixa);
    Valores(valores, periodo, faixa);
    partes << QStringLiteral("SELECT c.DtPagamento, c.CodBanco, c.Favorecido, c.Historico, IFNULL(c.Valor, 0), 0,"
                             " 'Crédito de Cheque Próprios', 8, c.CodCheque FROM cadchequeproprio c WHERE ")
                  + Condicao(QStringLiteral("c.DtPagamento"), faixa);
    Valores(valores, periodo, faixa);
    return Uniao(partes, valores);
}

Consulta MovimentosConta(int codconta, std::optional<int> codbanco, const Periodo &periodo, Faixa faixa)
{
    QString pagar = QStringLiteral(" AND cp.codconta = ?");
    QString receber = QStringLiteral(" AND cr.codconta = ?");
    // One list serves both filters because their conditions come in the same order, account and
    // then bank. With account 12 and bank 3, a Periodo part binds start, end, 12, 3, which makes
    // 20 values over the five parts; without a bank it is 15.
    QVariantList filtro{codconta};
    if (codbanco) {
        pagar += QStringLiteral(" AND cp.codbanco = ?");
        receber += QStringLiteral(" AND cr.codbanco = ?");
        filtro << *codbanco;
    }
    QStringList partes;
    QVariantList valores;
    Partes(partes, valores, periodo, faixa, pagar, receber, filtro);
    return Uniao(partes, valores);
}

// Sums a statement in the database instead of fetching its lines. It needs a query closed by
// Uniao, since the text is cut at the last ORDER BY, which a sum has no use for. Amounts are
// rounded to centavos before adding: two entries of 10.004 make 20.00, not the 20.01 of a total
// rounded at the end.
Consulta Saldo(const Consulta &movimentos)
{
    QString sql = movimentos.sql;
    sql.truncate(sql.lastIndexOf(QStringLiteral(" ORDER BY ")));
    return {QStringLiteral("SELECT ")
                + Db::somaCentavos(QStringLiteral("ROUND(CAST(entrada AS DECIMAL(36,6)), 2)"
                                                  " - ROUND(CAST(saida AS DECIMAL(36,6)), 2)"))
                + QStringLiteral(" FROM (")
                + sql + QStringLiteral(") m"),
            movimentos.valores};
}

// Both arguments have the same type, so a swap would compile: the first must cover Faixa::Periodo,
// the second Faixa::Anterior. The reads share one try, so the caller gets a full statement or
// nothing.
std::optional<Extrato> Le(const Consulta &periodo, const Consulta &anterior)
{
    try {
        Extrato e;
        e.linhas = Db::rows(periodo.sql, periodo.valores);
        const Consulta saldo = Saldo(anterior);
        e.figuras.anterior = Db::centavos(Db::scalar(saldo.sql, saldo.valores));
        for (const QSqlRecord &r : e.linhas) {
            e.figuras.creditos = SomaCentavosChecada(e.figuras.creditos, Centavos(r.value(QStringLiteral("entrada")).toDouble()));
            e.figuras.debitos = SomaCentavosChecada(e.figuras.debitos, Centavos(r.value(QStringLiteral("saida")).toDouble()));
        }
        return e;
    } catch (const Db::Error &erro) {
        Dialogs::error(erro.what());
        return std::nullopt;
    }
}

} // namespace ExtratoContas

// ------------------------------------------------------------------ screen

namespace {
}

TfrmExtratoContasGerenciais::TfrmExtratoContasGerenciais(QWidget *owner) : TfrmRelatorioModelo(owner)
{
    setObjectName(QStringLiteral("frmExtratoContasGerenciais"));
    setWindowTitle(QStringLiteral("Extrato de Contas Gerenciais"));
    resize(700, 500);
    DeclaraPeriodo(QStringLiteral("Período:"), d1, "d1", d2, "d2");
    DBGrid1 = DeclaraLista("DBGrid1", {{QStringLiteral("codconta"), QStringLiteral("Código")},
                                       {QStringLiteral("descricao"), QStringLiteral("Descrição")}});
    connect(DBGrid1, &GradeLista::escolhido, this, [this](const QSqlRecord &) { DBGrid1DblClick(); });
    const QDate hoje = Clock::today();
    d1->setDate(hoje.addDays(-30));
    d2->setDate(hoje);
    btnPesquisarClick();
}

bool TfrmExtratoContasGerenciais::btnPesquisarClick()
{
    const auto periodo = LePeriodo();
    if (!periodo)
        return false;
    const auto contas = ExtratoContas::ContasDoPeriodo(*periodo);
    DBGrid1->carregaOuAvisa(contas.sql, contas.valores);
    auto e = ExtratoContas::Le(ExtratoContas::Movimentos(*periodo, ExtratoContas::Faixa::Periodo),
                               ExtratoContas::Movimentos(*periodo, ExtratoContas::Faixa::Anterior));
    if (!e)
        return false;
    // Replaced only after both reads have worked. After a refusal the former statement stays in
    // place, and false tells the caller not to go on.
    m_extrato = std::move(*e);
    return true;
}

void TfrmExtratoContasGerenciais::DBGrid1DblClick()
{
    const auto periodo = LePeriodo();
    if (!periodo || DBGrid1->quantidade() == 0)
        return;
    TfrmExtratoConta f(this, DBGrid1->registroAtual().value(QStringLiteral("codconta")).toInt(), *periodo);
    f.exec();
}

// Searches again so that the print follows the dates now in the fields. The number shown counts
// moves, not the accounts in the grid.
void TfrmExtratoContasGerenciais::btnImprimirClick()
{
    if (!btnPesquisarClick())
        return;
    Dialogs::information(QString::number(m_extrato.linhas.size()) + QStringLiteral(" movimentações encontradas."));
    TfrmRelatorioModelo::btnImprimirClick();
}

void TfrmExtratoContasGerenciais::cabecalho(TextPrinter &rd, int pagina) const
{
    rd.impc(1, 48, QStringLiteral("Extrato de Contas Gerenciais"));
    rd.impc(2, 48, QStringLiteral("Período: ") + TextoPeriodo());
    ImprimeADireita(rd, 1, 96, 12, {TextoPagina(QStringLiteral("Página "), pagina), TextoImpressoEm(), TextoImpressoPor()});
    // Imprime starts its fields at these same columns, so a change here needs one there too. The
    // head ends at row 5, which is why the lines begin at row 6.
    const QList<QPair<int, QString>> cabecas = {{1, QStringLiteral("Data")},
                                               {10, QStringLiteral("Conta")},
                                               {28, QStringLiteral("Origem/Destino")},
                                               {50, QStringLiteral("Histórico")},
                                               {80, QStringLiteral("Entradas")},
                                               {90, QStringLiteral("Saídas")}};
    for (const auto &[coluna, texto] : cabecas)
        rd.imp(4, coluna, texto);
    rd.imp(5, 1, LinhaTracejada);
}

bool TfrmExtratoContasGerenciais::Imprime(TextPrinter &rd)
{
    // The search already ran (btnImprimirClick); the figures are those read.
    rd.setTitle(QStringLiteral("Extrato de Contas Gerenciais"));
    rd.setSemAcento(true);
    rd.setPageStart([this, &rd](int pagina) { cabecalho(rd, pagina); });
    rd.abrir();
    // The movement lines at 17 cpi, the origin from column 28: at 12 cpi
    // the account ran into the origin and the outflows off the paper. The
    // amounts in their masks from 80 and 90; wider ones (from
    // 100.000.000,00 an inflow ran into the outflow) move their columns
    // left or narrow, the history narrowing before them.
    const TextStyle corpo{.pitch = 17};
    ColunasDeValores valores(rd, {{80, 9}, {90, 9}}, corpo, 50 + 18 + 1);
    // The whole statement is measured before the first line is printed, because one wide amount
    // shifts its column for all lines. Index 0 is entrada and 1 is saida, as in imprime.
    for (const QSqlRecord &r : m_extrato.linhas) {
        valores.mede(0, DinheiroDe(r, "entrada"));
        valores.mede(1, DinheiroDe(r, "saida"));
    }
    LinhasRelatorio linhas(rd, 6, 63);
    for (const QSqlRecord &r : m_extrato.linhas) {
        rd.impf(LinhaAtual, 1, FluxoCaixa::DataCurta(r.value(QStringLiteral("data"))), corpo);
        rd.impf(LinhaAtual, 10, CortaEmColunas(r.value(QStringLiteral("conta")).toString(), 25), corpo);
        rd.impf(LinhaAtual, 28, CortaEmColunas(r.value(QStringLiteral("origem_destino")).toString(), 25), corpo);
        const QString historico = CortaEmColunas(r.value(QStringLiteral("historico")).toString(), 30);
        rd.impf(LinhaAtual, 50, historico, {.pitch = PassoQueCabe(historico, int(valores.sala(50)), 17)});
        valores.imprime(rd, LinhaAtual, 0, DinheiroDe(r, "entrada"));
        valores.imprime(rd, LinhaAtual, 1, DinheiroDe(r, "saida"));
        linhas.proxima();
    }
    rd.imp(LinhaAtual, 1, LinhaTracejada);
    linhas.proxima(2);
    // These figures cover the whole statement and are printed once, at the end. Without moves, the
    // print is the head, the dashed line and this summary.
    const auto &f = m_extrato.figuras;
    const QList<QPair<QString, QString>> resumo = {
        {QStringLiteral("Saldo Anterior: "), FormatarCentavos(f.anterior)},
        {QStringLiteral("Entradas      : "), FormatarCentavos(f.creditos)},
        {QStringLiteral("Saídas        : "), FormatarCentavos(f.debitos)},
        {QStringLiteral("Saldo Atual   : "), FormatarCentavos(f.atual())}};
    for (const auto &[rotulo, valor] : resumo) {
        rd.imp(LinhaAtual, 1, rotulo);
        rd.impf(LinhaAtual, 20, valor, kNegrito);
        linhas.proxima();
    }
    return true;
}
