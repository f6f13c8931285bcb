#include "tfrmrelcheques.h"

#include "platform/clock.h"
#include "platform/graphicreport.h"
#include "platform/numbers.h"
#include "shell/gradelista.h"
#include "shell/maskeddateedit.h"
#include "shell/relatoriografico.h"
#include "shell/relatoriotexto.h"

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
