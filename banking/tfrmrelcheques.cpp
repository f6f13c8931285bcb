/*
 * Queries cheques and supplier payments into grids and prints what the grids hold. In the two
 * period reports, one search method reads the filters, loads the grid and works out the count and
 * total from it; printing runs that same search first and stops if the period is refused. The
 * supplier list takes another path: it is built on a SearchList, loads when first shown, and
 * passes the key of the opened line to a modal payment window. That window loads its two grids
 * once, from its constructor, and prints them without a new query.
 */
#include "tfrmrelcheques.h"

#include "shell/campos.h"

#include "ajudaslista.h"
#include "impressoescheques.h"

#include "platform/clock.h"
#include "platform/leituranumeros.h"
#include "platform/numbers.h"
#include "platform/textpage.h"
#include "shell/gradelista.h"
#include "shell/maskeddateedit.h"
#include "shell/relatoriotexto.h"
#include "shell/teclas.h"

#include <QCheckBox>
#include <QLabel>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>
#include "platform/dialogs.h"

// The search at the end uses the dates, the name filter, the grid and both labels, so a new field
// that the search reads has to be created above that call. Being called from the constructor, it
// runs this class's own version even if a subclass overrides it.
TfrmDevolucaoCheques::TfrmDevolucaoCheques(QWidget *owner) : TfrmRelatorioModelo(owner)
{
    setObjectName(QStringLiteral("frmDevolucaoCheques"));
    setWindowTitle(QStringLiteral("Relação de Cheques Devolvidos"));
    DeclaraPeriodo(QStringLiteral("Período:"), d1, "d1", d2, "d2");
    // BETWEEN takes both ends, so the starting period covers 31 calendar days: on 31 March it runs
    // from 1 March to 31 March.
    d1->setDate(Clock::today().addDays(-30));
    d2->setDate(Clock::today());
    edtCliente = FiltroNome("edtCliente", QStringLiteral("Digite o nome do cliente desejado:"));
    DBGrid1 = DeclaraLista("DBGrid1", {{QStringLiteral("CodRec"), QStringLiteral("Lançamento")},
                                       {QStringLiteral("cliente"), QStringLiteral("Cliente")},
                                       {QStringLiteral("NumBanco"), QStringLiteral("Nº Banco")},
                                       {QStringLiteral("NumCheque"), QStringLiteral("Nº Cheque")},
                                       {QStringLiteral("vlliq"), QStringLiteral("Valor"), QStringLiteral("##,##0.00")},
                                       {QStringLiteral("DtDevolucao"), QStringLiteral("Dt.Devolução")},
                                       {QStringLiteral("UsuarioDevolucao"), QStringLiteral("Usuário")}});
    lblQuantidade = DeclaraTotal("lblQuantidade", QStringLiteral("Quantidade:"));
    lblTotal = DeclaraTotal("lblTotal", QStringLiteral("Total:"));
    btnPesquisarClick();
}

// Reads the period first and returns false when it is refused, leaving the grid and the totals of
// the last search in place. The customer text is bound as a LIKE pattern, and the query declares
// '!' as its escape character, so ComecaCom must escape with that same character for a typed % or
// _ to be matched literally.
bool TfrmDevolucaoCheques::btnPesquisarClick()
{
    const auto p = LePeriodo();
    if (!p)
        return false;
    // Only cheques still returned: one received by hand or handed back since
    // is no longer owed by the bank's return. The period bounds the list.
    DBGrid1->carregaOuAvisa(
        QStringLiteral("SELECT r.CodRec, c.cliente, r.NumBanco, r.NumCheque, r.vlliq, r.DtDevolucao, r.UsuarioDevolucao"
                       "  FROM contasreceber r JOIN cadcliente c ON c.codcli = r.codcli"
                       " WHERE r.DtDevolucao BETWEEN ? AND ? AND r.StatusCH IN ('CD1', 'CD2')"
                       "   AND c.cliente LIKE ? ESCAPE '!'"
                       " ORDER BY r.DtDevolucao, r.CodRec"),
        {p->inicio, p->fim, ComecaCom(edtCliente->text())});
    // Pads to two digits, so 7 rows show as 07 and 123 rows as 123.
    lblQuantidade->setText(FormatFloat(QStringLiteral("00"), DBGrid1->quantidade()));
    // Adds up the rows in the grid instead of asking the database again, so the total belongs to
    // the list on screen.
    lblTotal->setText(FormatarCentavos(SomaCentavos(DBGrid1, QStringLiteral("vlliq"))));
    return true;
}

void TfrmDevolucaoCheques::btnImprimirClick()
{
    // Filters may have been edited since the last search; searching again makes the rows and the
    // period text passed to the printout belong together.
    if (!btnPesquisarClick())
        return;
    TextPrinter rd;
    ImprimeChequesDevolvidos(rd, DBGrid1->modelo()->registros(), TextoPeriodo());
}

// ---------------------------------------------------------------------------

TfrmRelLoteCheques::TfrmRelLoteCheques(TipoLote tipo, QWidget *owner) : TfrmRelatorioModelo(owner), m_tipo(tipo)
{
    // The kind of batch picks the object name, the title and two column headings here. The column
    // keys are the same for both kinds, because the search gives both tables the same aliases.
    const bool dep = tipo == TipoLote::Deposito;
    setObjectName(dep ? QStringLiteral("frmRelDepositoCH") : QStringLiteral("frmRelCustodia"));
    setWindowTitle(dep ? QStringLiteral("Relatório de Depósitos de Cheques") : QStringLiteral("Relação de Custódias"));
    DeclaraPeriodo(QStringLiteral("Data pesquisada:"), dt1, "dt1", dt2, "dt2");
    dt1->setDate(Clock::today().addDays(-30));
    dt2->setDate(Clock::today());
    chkBanco = new QCheckBox(QStringLiteral("Filtrar por Banco"), Panel1);
    chkBanco->setObjectName(QStringLiteral("chkBanco"));
    edtBanco = new QLineEdit(QStringLiteral("0"), Panel1);
    edtBanco->setObjectName(QStringLiteral("edtBanco"));
    // Five characters match the upper limit of 99999 in the number rule below; change the two
    // together.
    edtBanco->setMaxLength(5);
    DeclaraCampoNumero(edtBanco, RegraNumero::inteiro(0, 99999), QStringLiteral("Filtrar por Banco"));
    // Starts disabled because the box starts unticked; the toggled connection further down keeps
    // the two in step from then on.
    edtBanco->setEnabled(false);
    lblBanco = Rotulo(Panel1, "lblBanco");
    AdicionaNaBarra(chkBanco);
    AdicionaNaBarra(edtBanco);
    AdicionaNaBarra(lblBanco, 1);
    DBGrid1 = DeclaraLista("DBGrid1",
                           {{QStringLiteral("dtlote"), dep ? QStringLiteral("Dt Depósito") : QStringLiteral("Dt Custódia")},
                            {QStringLiteral("dtvencimento"), QStringLiteral("Vencimento")},
                            {QStringLiteral("numbanco"), QStringLiteral("Bco. Cheque")},
                            {QStringLiteral("numcheque"), QStringLiteral("Nº Cheque")},
                            {QStringLiteral("vlliq"), QStringLiteral("Valor"), QStringLiteral("##,##0.00")},
                            {QStringLiteral("codcli"), QStringLiteral("Código")},
                            {QStringLiteral("cliente"), QStringLiteral("Cliente")},
                            {QStringLiteral("documento"), QStringLiteral("CPF/CNPJ")},
                            {QStringLiteral("bancolote"), dep ? QStringLiteral("Bco Depósito") : QStringLiteral("Bco Custódia")},
                            {QStringLiteral("Agencia"), QStringLiteral("Agencia")},
                            {QStringLiteral("ContaCorrente"), QStringLiteral("Conta Corrente")},
                            {QStringLiteral("Usuario"), QStringLiteral("Usuário")}});
    lblQuantidade = DeclaraTotal("lblQuantidade", QStringLiteral("Quantidade Cheques:"));
    lblTotal = DeclaraTotal("lblTotal", QStringLiteral("Total:"));
    // Ticking the box enables the field and does nothing else, so the list takes up the bank
    // filter at the next search.
    connect(chkBanco, &QCheckBox::toggled, edtBanco, &QWidget::setEnabled);
    // An emptied field goes back to 0 before the search, because an empty text would fail the
    // conversion to a number there and be searched as -1.
    AoSairDoCampo(edtBanco, [this](QWidget *) {
        if (edtBanco->text().trimmed().isEmpty())
            edtBanco->setText(QStringLiteral("0"));
        btnPesquisarClick();
    });
    btnPesquisarClick();
}

// Assembles one query from a common middle part and a beginning and a join that depend on the kind
// of batch. Both kinds deliver dtlote, lote and bancolote under the same names, which the grid
// columns and the ordering rely on. A refused period returns false before anything on the form
// changes.
bool TfrmRelLoteCheques::btnPesquisarClick()
{
    const auto p = LePeriodo();
    if (!p)
        return false;
    bool ok = false;
    const int banco = edtBanco->text().trimmed().toInt(&ok);
    // The name is looked up whether or not the bank filter is on; a bank that is not found, or a
    // text that is not a number, clears the label.
    lblBanco->setText(ok ? NomeBanco(banco).value_or(QString()) : QString());
    // Table, key, date and state come from this fixed pair, never from outside.
    const bool dep = m_tipo == TipoLote::Deposito;
    QString sql = dep ? QStringLiteral("SELECT l.DtDeposito AS dtlote, l.CodDeposito AS lote,")
                      : QStringLiteral("SELECT l.DtCustodia AS dtlote, l.CodCustodia AS lote,");
    // The document is the CPF unless that is null, blank or an unfilled mask, in which case the
    // CNPJ is taken. For example, a CPF stored as '   .   .   -  ' trims to a text starting with a
    // dot, so the CNPJ is shown.
    sql += QStringLiteral(" r.dtvencimento, r.numbanco, r.numcheque, r.vlliq, r.codcli, c.cliente,"
                          " IF(LEFT(TRIM(IFNULL(c.cpf, '')), 1) NOT IN ('.', ''), c.cpf, c.cnpj) AS documento,"
                          " l.NumBanco AS bancolote, bl.banco AS nomebancolote, l.Agencia, l.ContaCorrente, l.Usuario"
                          "  FROM contasreceber r JOIN cadcliente c ON c.codcli = r.codcli");
    // The period applies to the date of the batch, not to the cheque's due date. The bank is
    // joined with LEFT JOIN so that a batch whose bank has no row in bancos still lists its
    // cheques, with a null bank name.
    sql += dep ? QStringLiteral(" JOIN deposito l ON l.CodDeposito = r.CodDeposito"
                                " LEFT JOIN bancos bl ON bl.codbanco = l.NumBanco"
                                " WHERE r.StatusCH = 'CDP' AND l.DtDeposito BETWEEN ? AND ?")
               : QStringLiteral(" JOIN custodia l ON l.CodCustodia = r.CodCustodia"
                                " LEFT JOIN bancos bl ON bl.codbanco = l.NumBanco"
                                " WHERE r.StatusCH = 'CC' AND l.DtCustodia BETWEEN ? AND ?");
    // Values are bound by position: the two dates come first because their placeholders are
    // already in the text, and the bank is appended along with its own condition.
    QVariantList v{p->inicio, p->fim};
    if (chkBanco->isChecked()) {
        sql += QStringLiteral(" AND l.NumBanco = ?");
        // A text that is not a number becomes -1, which lies outside the 0 to 99999 the field
        // accepts, so the search does not fall back to bank 0.
        v << (ok ? banco : -1);
    }
    // Ordering by batch keeps the cheques of one batch next to each other in the rows handed to
    // the printout; codrec fixes their order inside it.
    sql += QStringLiteral(" ORDER BY lote, r.codrec");
    DBGrid1->carregaOuAvisa(sql, v);
    lblQuantidade->setText(FormatFloat(QStringLiteral("00"), DBGrid1->quantidade()));
    lblTotal->setText(FormatarCentavos(SomaCentavos(DBGrid1, QStringLiteral("vlliq"))));
    return true;
}

void TfrmRelLoteCheques::btnImprimirClick()
{
    if (!btnPesquisarClick())
        return;
    const bool dep = m_tipo == TipoLote::Deposito;
    // The batches printed are those of the rows listed, so the bank named
    // in the heading, the batches and the totals agree.
    TextPrinter rd;
    // The bank name is passed only while its filter is on; otherwise the text is empty, even
    // though the label on the form may show a name.
    ImprimeLotesCheques(rd, DBGrid1->modelo()->registros(),
                        dep ? TextosLote{QStringLiteral("Relação de Cheques Depositados"), QStringLiteral("Cód. Depósito: "),
                                         QStringLiteral("Dt.Depósito: ")}
                            : TextosLote{QStringLiteral("Relação de Custódia"), QStringLiteral("Cód. Custódia: "),
                                         QStringLiteral("Dt.Custódia: ")},
                        TextoPeriodo(), chkBanco->isChecked() ? lblBanco->text() : QString());
}

// ---------------------------------------------------------------------------

TfrmRelChequesPagFornece::TfrmRelChequesPagFornece(QWidget *owner) : TfrmModelo(owner)
{
    // Builds the form around a SearchList and moves its search label, edit and grid into this
    // form's panels. No query is run here; the first load waits for showEvent.
    setObjectName(QStringLiteral("frmRelChequesPagFornece"));
    setWindowTitle(QStringLiteral("Relação de cheques usados para pagamento de fornecedores"));
    lista = new SearchList(Panel2);
    lista->setTable(QStringLiteral("vw_pagfornecch"), QStringLiteral("coddebito"));
    lista->addColumn(QStringLiteral("coddebito"), QStringLiteral("Lançamento"));
    lista->addColumn(QStringLiteral("dtvencimento"), QStringLiteral("Vencimento"));
    lista->addColumn(QStringLiteral("dtpagamento"), QStringLiteral("Pagamento"));
    lista->addColumn(QStringLiteral("vlpago"), QStringLiteral("Valor"), QStringLiteral("##,##0.00"));
    lista->addColumn(QStringLiteral("fornecedor"), QStringLiteral("Fornecedor"));
    lista->addColumn(QStringLiteral("fantasia"), QStringLiteral("Fantasia"));
    lista->addColumn(QStringLiteral("historico"), QStringLiteral("Histórico"));
    lista->addSearchColumn(QStringLiteral("fornecedor"), QStringLiteral("Fornecedor"),
                           QStringLiteral("Digite o nome do fornecedor:"));
    // These two members point at the list's own widgets, so text typed in edtFornecedor is the
    // list's search text and DBGrid1 shows the list's rows.
    edtFornecedor = lista->edtPesquisa;
    DBGrid1 = lista->DBGrid1;
    btnSair = CriaBotao(Panel1, "btnSair", QStringLiteral("Sair"));
    auto *top = new QHBoxLayout(Panel1);
    top->addWidget(lista->lblPesquisa);
    top->addWidget(edtFornecedor, 1);
    top->addWidget(btnSair);
    lista->lblPesquisa->setParent(Panel1);
    edtFornecedor->setParent(Panel1);
    auto *corpo = new QVBoxLayout(Panel2);
    corpo->addWidget(DBGrid1, 1);
    corpo->addWidget(lista->lblQuantidade);
    // The signal carries the key of the opened line, the coddebito named in setTable, which is
    // what AbrePagamento needs.
    connect(lista, &SearchList::activated, this, [this](const QVariant &k) { AbrePagamento(k.toLongLong()); });
    connect(lista, &SearchList::failed, this, [](const QString &m) { Dialogs::error(m); });
    connect(btnSair, &QPushButton::clicked, this, [this] { close(); });
}

// Loads the list at the first show and not at later ones, so hiding and showing the window again
// keeps the rows. The flag is set before the refresh, so another show event arriving during it
// does not start a second load.
void TfrmRelChequesPagFornece::showEvent(QShowEvent *event)
{
    TfrmModelo::showEvent(event);
    if (!m_carregada) {
        m_carregada = true;
        lista->refresh();
    }
}

// The base form has first call on the key, and whatever it handles ends here. Of the rest, Enter
// is taken only while the grid has the focus; returning true reports the key as handled.
bool TfrmRelChequesPagFornece::FormKeyDown(QKeyEvent *event)
{
    if (TfrmModelo::FormKeyDown(event))
        return true;
    if (!isEnter(event) || focusWidget() != DBGrid1)
        return false;
    lista->activateCurrent();
    return true;
}

// The window lives on the stack and exec blocks until it is closed, so it is destroyed before
// control returns to the list.
void TfrmRelChequesPagFornece::AbrePagamento(qint64 coddebito)
{
    TfrmRelCHPagamento p(coddebito, this);
    p.exec();
}

// Offers Print and Exit but no search button, since there is no filter to change. The key is
// stored in the initialiser list because the search called at the end of the body already needs
// it.
TfrmRelCHPagamento::TfrmRelCHPagamento(qint64 coddebito, QWidget *owner)
    : TfrmRelatorioModelo(owner, Imprimir | Sair), m_coddebito(coddebito)
{
    setObjectName(QStringLiteral("frmRelCHPagamento"));
    setWindowTitle(QStringLiteral("Relação de Cheques"));
    const QString m = QStringLiteral("##,##0.00");
    DBGrid1 = DeclaraLista("DBGrid1", {{QStringLiteral("codfornec"), QStringLiteral("Cód.Fornec.")},
                                       {QStringLiteral("fornecedor"), QStringLiteral("Fornecedor")},
                                       {QStringLiteral("fantasia"), QStringLiteral("Fantasia")},
                                       {QStringLiteral("valor"), QStringLiteral("Valor"), m},
                                       {QStringLiteral("vldesconto"), QStringLiteral("Desconto"), m},
                                       {QStringLiteral("vljuros"), QStringLiteral("Juros"), m},
                                       {QStringLiteral("vlpago"), QStringLiteral("Vl. Pago"), m},
                                       {QStringLiteral("historico"), QStringLiteral("Histórico")}});
    DBGrid2 = DeclaraLista("DBGrid2", {{QStringLiteral("numbanco"), QStringLiteral("Nº Banco")},
                                       {QStringLiteral("numcheque"), QStringLiteral("Nº Cheque")},
                                       {QStringLiteral("valor"), QStringLiteral("Valor"), m},
                                       {QStringLiteral("codcli"), QStringLiteral("Cod.Cliente")},
                                       {QStringLiteral("cliente"), QStringLiteral("Cliente")},
                                       {QStringLiteral("codrec"), QStringLiteral("Lanc. CH")},
                                       {QStringLiteral("coddebito"), QStringLiteral("Lanc.Debito")},
                                       {QStringLiteral("dtlancamento"), QStringLiteral("Data")},
                                       {QStringLiteral("hrlancamento"), QStringLiteral("Hora")},
                                       {QStringLiteral("usuario"), QStringLiteral("Usuario")}});
    btnPesquisarClick();
}

bool TfrmRelCHPagamento::btnPesquisarClick()
{
    // The payment's key: the title that carried it, or the chosen title itself.
    const QString titulos = QStringLiteral(
        "SELECT p.codfornec, f.fornecedor, f.fantasia, p.valor, p.vldesconto, p.vljuros, p.vlpago, p.historico"
        "  FROM contaspagar p JOIN cadfornec f ON f.codfornec = p.codfornec"
        " WHERE p.dtpagamento IS NOT NULL AND p.coddebitobaixa = ? ORDER BY p.coddebito LIMIT 5000");
    // Tries the chosen title as the payment's key, then falls back to the key it points to. If
    // title 120 was settled in the payment carried by title 100, nothing has coddebitobaixa 120;
    // the lookup gives 100 and every paid title with that key is listed, up to the limit.
    if (DBGrid1->carregaOuAvisa(titulos, {m_coddebito}) == 0) {
        const QVariant b =
            Db::scalar(QStringLiteral("SELECT coddebitobaixa FROM contaspagar WHERE coddebito = ?"), {m_coddebito});
        DBGrid1->carregaOuAvisa(titulos, {b});
    }
    // The payment lines are stored under the payment's key, so the chosen title's own number would
    // miss them when another title carried the payment. A null key equals nothing in SQL and
    // leaves the second grid empty.
    const QVariant chave = Db::scalar(QStringLiteral("SELECT coddebitobaixa FROM contaspagar WHERE coddebito = ?"),
                                      {m_coddebito});
    // The first half gives the cheques with their customers, the second the lines with no cheque,
    // whose codrec is null or 0, labelled as cash. UNION ALL keeps two identical cash lines, which
    // UNION would merge into one. The ordering and the limit apply to the combined rows, and null
    // or 0 sorts ahead of positive numbers, so cash comes first. The key is bound twice, once per
    // half.
    DBGrid2->carregaOuAvisa(
        QStringLiteral("SELECT t.valor, r.numcheque, r.numbanco, t.codrec, t.coddebito, t.hrlancamento, t.dtlancamento,"
                       "       t.usuario, t.codusuario, c.cliente, c.codcli"
                       "  FROM pagtitulo t JOIN contasreceber r ON r.codrec = t.codrec"
                       "  JOIN cadcliente c ON c.codcli = r.codcli WHERE t.coddebito = ?"
                       " UNION ALL "
                       "SELECT t.valor, NULL, NULL, t.codrec, t.coddebito, t.hrlancamento, t.dtlancamento, t.usuario,"
                       "       t.codusuario, 'Dinheiro', '000000000'"
                       "  FROM pagtitulo t WHERE t.coddebito = ? AND IFNULL(t.codrec, 0) = 0"
                       " ORDER BY codrec LIMIT 5000"),
        {chave, chave});
    return true;
}

// Prints both grids as they were loaded when the window opened, without searching again, so the
// paper shows the same rows as the screen.
void TfrmRelCHPagamento::btnImprimirClick()
{
    TextPrinter rd;
    ImprimePagamentoFornecedor(rd, DBGrid1->modelo()->registros(), DBGrid2->modelo()->registros());
}
