#include "tfrmrelcheques.h"

#include "platform/clock.h"
#include "platform/graphicreport.h"
#include "platform/numbers.h"
#include "shell/gradelista.h"
#include "shell/maskeddateedit.h"
#include "shell/relatoriografico.h"
#include "shell/relatoriotexto.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>

TfrmDevolucaoCheques::TfrmDevolucaoCheques(QWidget *owner) : TfrmRelatorioModelo(owner)
{
    setObjectName(QStringLiteral("frmDevolucaoCheques"));
    setWindowTitle(QStringLiteral("Relação de Cheques Devolvidos"));
    DeclaraPeriodo(QStringLiteral("Período:"), d1, "d1", d2, "d2");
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
        {p->inicio, p->fim,
         edtCliente->text().replace(QLatin1Char('!'), QStringLiteral("!!")).replace(QLatin1Char('%'), QStringLiteral("!%"))
                 .replace(QLatin1Char('_'), QStringLiteral("!_"))
             + QLatin1Char('%')});
    lblQuantidade->setText(FormatFloat(QStringLiteral("00"), DBGrid1->quantidade()));
    lblTotal->setText(FormatFloat(QStringLiteral("##,##0.00"), SomaColuna(DBGrid1, QStringLiteral("vlliq"))));
    return true;
}

void TfrmDevolucaoCheques::btnImprimirClick()
{
    if (!btnPesquisarClick())
        return;
    RelatorioDaGrade(DBGrid1, windowTitle(), {QStringLiteral("Período: ") + TextoPeriodo()}, {QStringLiteral("vlliq")})
        .showPreview(this);
}

// ---------------------------------------------------------------------------

TfrmRelLoteCheques::TfrmRelLoteCheques(TipoLote tipo, QWidget *owner) : TfrmRelatorioModelo(owner), m_tipo(tipo)
{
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
    edtBanco->setMaxLength(5);
    edtBanco->setEnabled(false);
    lblBanco = new QLabel(Panel1);
    lblBanco->setObjectName(QStringLiteral("lblBanco"));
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
    connect(chkBanco, &QCheckBox::toggled, edtBanco, &QWidget::setEnabled);
    AoSairDoCampo(edtBanco, [this](QWidget *) {
        if (edtBanco->text().trimmed().isEmpty())
            edtBanco->setText(QStringLiteral("0"));
        btnPesquisarClick();
    });
    btnPesquisarClick();
}

bool TfrmRelLoteCheques::btnPesquisarClick()
{
    const auto p = LePeriodo();
    if (!p)
        return false;
    bool ok = false;
    const int banco = edtBanco->text().trimmed().toInt(&ok);
    lblBanco->setText(ok ? NomeBanco(banco).value_or(QString()) : QString());
    // Table, key, date and state come from this fixed pair, never from outside.
    const bool dep = m_tipo == TipoLote::Deposito;
    QString sql = dep ? QStringLiteral("SELECT l.DtDeposito AS dtlote, l.CodDeposito AS lote,")
                      : QStringLiteral("SELECT l.DtCustodia AS dtlote, l.CodCustodia AS lote,");
    sql += QStringLiteral(" r.dtvencimento, r.numbanco, r.numcheque, r.vlliq, r.codcli, c.cliente,"
                          " IF(LEFT(TRIM(IFNULL(c.cpf, '')), 1) NOT IN ('.', ''), c.cpf, c.cnpj) AS documento,"
                          " l.NumBanco AS bancolote, l.Agencia, l.ContaCorrente, l.Usuario"
                          "  FROM contasreceber r JOIN cadcliente c ON c.codcli = r.codcli");
    sql += dep ? QStringLiteral(" JOIN deposito l ON l.CodDeposito = r.CodDeposito"
                                " WHERE r.StatusCH = 'CDP' AND l.DtDeposito BETWEEN ? AND ?")
               : QStringLiteral(" JOIN custodia l ON l.CodCustodia = r.CodCustodia"
                                " WHERE r.StatusCH = 'CC' AND l.DtCustodia BETWEEN ? AND ?");
    QVariantList v{p->inicio, p->fim};
    if (chkBanco->isChecked()) {
        sql += QStringLiteral(" AND l.NumBanco = ?");
        v << (ok ? banco : -1);
    }
    sql += QStringLiteral(" ORDER BY lote, r.codrec");
    DBGrid1->carregaOuAvisa(sql, v);
    lblQuantidade->setText(FormatFloat(QStringLiteral("00"), DBGrid1->quantidade()));
    lblTotal->setText(FormatFloat(QStringLiteral("##,##0.00"), SomaColuna(DBGrid1, QStringLiteral("vlliq"))));
    return true;
}

void TfrmRelLoteCheques::btnImprimirClick()
{
    if (!btnPesquisarClick())
        return;
    QStringList sub{QStringLiteral("Período: ") + TextoPeriodo()};
    if (chkBanco->isChecked() && !lblBanco->text().isEmpty())
        sub << lblBanco->text();
    RelatorioDaGrade(DBGrid1,
                     m_tipo == TipoLote::Deposito ? QStringLiteral("Relação de Cheques Depositados")
                                                  : QStringLiteral("Relação de Custódia"),
                     sub, {QStringLiteral("vlliq")})
        .showPreview(this);
}
