/*
 * Lists the customers with a birthday in the period typed and turns that list into a landscape
 * report. The constructor lays out the grid; Pesquisa then checks both dates, builds the query and
 * passes it with its values to Carrega. Relatorio runs no query: it prints the records held by the
 * grid, so dates edited after the last search don't change the print.
 */
#include "tfrmrelacaoaniversariantes.h"

#include "platform/dialogs.h"
#include "platform/graphicreport.h"

#include <QLabel>
#include <QLineEdit>
#include <QLabel>

TfrmRelacaoAniversariantes::TfrmRelacaoAniversariantes(QWidget *owner)
    : TfrmListaClientes(owner, QStringLiteral("Pesquisar"), true)
{
    setObjectName(QStringLiteral("frmRelacaoAniversariantes"));
    setWindowTitle(QStringLiteral("Relação de Aniversariantes"));
    DBGrid1->setColunas({{QStringLiteral("codcli"), QStringLiteral("Código")},
                         {QStringLiteral("cliente"), QStringLiteral("Cliente")},
                         {QStringLiteral("endereco"), QStringLiteral("Endereço")},
                         {QStringLiteral("bairro"), QStringLiteral("Bairro")},
                         {QStringLiteral("cidade"), QStringLiteral("Cidade")},
                         {QStringLiteral("uf"), QStringLiteral("UF")},
                         {QStringLiteral("cep"), QStringLiteral("Cep")},
                         {QStringLiteral("tel1"), QStringLiteral("Telefone1")},
                         {QStringLiteral("tel2"), QStringLiteral("Telefone2")},
                         {QStringLiteral("tel3"), QStringLiteral("Telefone3")},
                         {QStringLiteral("dtnascimento"), QStringLiteral("Dt.Nascimento")},
                         {QStringLiteral("dtprimeiroservico"), QStringLiteral("1º Serviço")},
                         {QStringLiteral("dtultvisita"), QStringLiteral("Dt.Últ.Visita")}});
    lblQuantidade->setText(QStringLiteral("Quantidade: 00"));
}

void TfrmRelacaoAniversariantes::Pesquisa()
{
    const DataDigitada ini = LeData(edtDataIni);
    const DataDigitada fim = LeData(edtDataFim);
    // Empty is tested before invalid, so a blank field gets its own message. Both tests must come
    // before the arithmetic below, since an invalid QDate gives 0 for month and day.
    if (ini.vazia || fim.vazia) {
        Dialogs::warning(QStringLiteral("Informe as duas datas do período."));
        (ini.vazia ? edtDataIni : edtDataFim)->setFocus();
        return;
    }
    if (!ini.data.isValid() || !fim.data.isValid()) {
        Dialogs::warning(QStringLiteral("Data inválida."));
        (!ini.data.isValid() ? edtDataIni : edtDataFim)->setFocus();
        return;
    }

    // A birthday as month*100 + day, so that 25/12 to 05/01 is one test.
    const QString aniversario =
        QStringLiteral("(MONTH(cadcliente.dtnascimento) * 100 + DAYOFMONTH(cadcliente.dtnascimento))");
    // 25/12 becomes 1225 and 05/01 becomes 105; the year plays no part in these numbers.
    const int de = ini.data.month() * 100 + ini.data.day();
    const int ate = fim.data.month() * 100 + fim.data.day();
    // Customers without a birth date stay out even when the period covers a whole year and adds no
    // condition.
    QString sql = QStringLiteral("SELECT * FROM cadcliente WHERE cadcliente.dtnascimento IS NOT NULL");
    QVariantList valores;
    // The years count only here. From 10/03/2023 to 20/03/2024 is 376 days; without this case the
    // numbers 310 and 320 would select just eleven days of birthdays.
    if (ini.data.daysTo(fim.data) >= 365) {
        // A whole year or more: every birthday.
    } else if (de <= ate) {
        sql += QStringLiteral(" AND ") + aniversario + QStringLiteral(" BETWEEN ? AND ?");
        valores << de << ate;
    } else {
        // With 1225 and 105 a birthday passes on either side of the year end: 1231 by the first
        // test, 102 by the second. The brackets keep the OR together, since AND binds tighter in
        // SQL.
        sql += QStringLiteral(" AND (") + aniversario + QStringLiteral(" >= ? OR ") + aniversario
               + QStringLiteral(" <= ?)");
        valores << de << ate;
    }
    sql += QStringLiteral(" ORDER BY cadcliente.dtnascimento, cadcliente.cliente");
    Carrega(sql, valores);
}

GraphicReport TfrmRelacaoAniversariantes::Relatorio() const
{
    GraphicReport r;
    r.setTitle(QStringLiteral("Relação de Aniversariantes"));
    r.setLandscape(true);
    r.setShowGrandTotal(false);
    // Codes, phones and dates are never cut; names and addresses share the rest.
    const auto fixa = &ReportColumn::fixedWidth;
    r.setColumns({fixa(QStringLiteral("Código"), Qt::AlignRight),
                  {QStringLiteral("Cliente"), 60},
                  {QStringLiteral("Endereço"), 50},
                  {QStringLiteral("Bairro"), 30},
                  {QStringLiteral("Cidade"), 30},
                  fixa(QStringLiteral("Fone1"), Qt::AlignLeft),
                  fixa(QStringLiteral("Fone2"), Qt::AlignLeft),
                  fixa(QStringLiteral("Fone3"), Qt::AlignLeft),
                  fixa(QStringLiteral("Dt. Nacimento"), Qt::AlignCenter)});
    // The field names below must stay in the order of the nine columns above, because addRow
    // receives values without names.
    for (const QSqlRecord &c : DBGrid1->modelo()->registros()) {
        QVariantList linha;
        for (const char *campo :
             {"codcli", "cliente", "endereco", "bairro", "cidade", "tel1", "tel2", "tel3", "dtnascimento"})
            linha << c.value(QLatin1String(campo));
        r.addRow(linha);
    }
    return r;
}
