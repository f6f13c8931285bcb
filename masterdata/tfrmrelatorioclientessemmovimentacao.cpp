/*
 * Lists customers by the date of their last visit, oldest first, and prints them as labelled
 * blocks. The constructor loads a first list at once; Pesquisa replaces it with the list for a
 * period or for the 90-day limit. The three queries share kOrdem and go through Carrega, and
 * Relatorio prints the records the grid then holds. Customers with no last visit date match none
 * of them, since a comparison with NULL is not true in SQL.
 */
#include "tfrmrelatorioclientessemmovimentacao.h"

#include "platform/dialogs.h"
#include "platform/graphicreport.h"

#include <QLineEdit>

namespace {
// The leading space matters: the text is joined straight onto the end of each WHERE clause.
const QString kOrdem = QStringLiteral(" ORDER BY cadcliente.dtultvisita, cadcliente.cliente");
}

TfrmRelatorioClientesSemMovimentacao::TfrmRelatorioClientesSemMovimentacao(QWidget *owner)
    : TfrmListaClientes(owner, QStringLiteral("Pesquisa"), false)
{
    setObjectName(QStringLiteral("frmRelatorioClientesSemMovimentacao"));
    setWindowTitle(QStringLiteral("Relatório de Clientes sem Movimentação"));
    DBGrid1->setColunas({{QStringLiteral("dtultvisita"), QStringLiteral("Dt.Últ.Visita")},
                         {QStringLiteral("dtprimeiroservico"), QStringLiteral("1º Serviço")},
                         {QStringLiteral("codcli"), QStringLiteral("Código")},
                         {QStringLiteral("cliente"), QStringLiteral("Cliente")},
                         {QStringLiteral("endereco"), QStringLiteral("Endereço")},
                         {QStringLiteral("bairro"), QStringLiteral("Bairro")},
                         {QStringLiteral("cidade"), QStringLiteral("Cidade")},
                         {QStringLiteral("uf"), QStringLiteral("UF")},
                         {QStringLiteral("cep"), QStringLiteral("CEP")},
                         {QStringLiteral("tel1"), QStringLiteral("Telefone1")},
                         {QStringLiteral("tel2"), QStringLiteral("Telefone2")},
                         {QStringLiteral("tel3"), QStringLiteral("Telefone3")},
                         {QStringLiteral("cpf"), QStringLiteral("CPF")},
                         {QStringLiteral("dtcadastro"), QStringLiteral("Dt.Cadastro")},
                         {QStringLiteral("dtnascimento"), QStringLiteral("Dt.Nascimento")}});
    // CURRENT_DATE is the database server's date, so the clock of the workstation doesn't count.
    Carrega(QStringLiteral("SELECT * FROM cadcliente WHERE cadcliente.dtultvisita < CURRENT_DATE") + kOrdem, {});
}

void TfrmRelatorioClientesSemMovimentacao::Pesquisa()
{
    const DataDigitada ini = LeData(edtDataIni);
    const DataDigitada fim = LeData(edtDataFim);
    // An empty field is accepted here; only a filled one that is no date stops the search. This
    // comes before the test for empty fields: with the start empty and 31/02 as the end, the user
    // gets the warning and the old list stays.
    if ((!ini.vazia && !ini.data.isValid()) || (!fim.vazia && !fim.data.isValid())) {
        Dialogs::warning(QStringLiteral("Data inválida."));
        (!ini.vazia && !ini.data.isValid() ? edtDataIni : edtDataFim)->setFocus();
        return;
    }
    // One missing date is enough to leave the other unused. On 31/12 the limit is 02/10 and the
    // comparison is strict: a last visit on 01/10 is listed, one on 02/10 is not.
    if (ini.vazia || fim.vazia) {
        Dialogs::information(QStringLiteral("Um dos campos de data não está preenchido, então irei mostrar dos sem "
                                            "movimentação há mais de 90 dias"));
        // Ninety days of the calendar before the server's today.
        Carrega(QStringLiteral("SELECT * FROM cadcliente WHERE cadcliente.dtultvisita < CURRENT_DATE - INTERVAL 90 DAY")
                    + kOrdem,
                {});
        return;
    }
    // Both end dates belong to the period. A start later than the end matches no row.
    Carrega(QStringLiteral("SELECT * FROM cadcliente WHERE cadcliente.dtultvisita BETWEEN ? AND ?") + kOrdem,
            {ini.data, fim.data});
}

GraphicReport TfrmRelatorioClientesSemMovimentacao::Relatorio() const
{
    GraphicReport r;
    r.setTitle(QStringLiteral("Relatório de Clientes Sem Movimentações"));
    r.setLandscape(true);
    r.setShowGrandTotal(false);
    // Fields are read by name, so the order of the grid columns has no effect here. The CPF and
    // the dates of registration and birth are shown in the grid but not printed.
    for (const QSqlRecord &c : DBGrid1->modelo()->registros()) {
        auto v = [&c](const char *campo) { return ModeloLista::formata(c.value(QLatin1String(campo))); };
        r.addRecord({{{QStringLiteral("Código:"), v("codcli"), 40}, {QStringLiteral("Cliente:"), v("cliente")}},
                     {{QStringLiteral("Endereço:"), v("endereco")},
                      {QStringLiteral("Bairro:"), v("bairro"), 60},
                      {QStringLiteral("Cidade:"), v("cidade"), 55},
                      {QStringLiteral("UF:"), v("uf"), 15},
                      {QStringLiteral("CEP:"), v("cep"), 30}},
                     {{QStringLiteral("Telefone  1:"), v("tel1"), 60},
                      {QStringLiteral("Telefone  2:"), v("tel2"), 60},
                      {QStringLiteral("Telefone  3:"), v("tel3"), 60}},
                     {{QStringLiteral("Último   Serviço:"), v("dtultvisita"), 60},
                      {QStringLiteral("Primeiro   Serviço:"), v("dtprimeiroservico"), 60}}});
    }
    return r;
}
