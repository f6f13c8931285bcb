/*
 * Provides bank and account pickers and the step that runs when a code box is left. The picker
 * classes share one set-up and differ only in object name, title and the table they list.
 * SaiDoCodigo looks up the typed code and, if it is unknown, opens a picker and takes its choice
 * back into the box.
 */
#include "banking/pickers_movimentos.h"

#include "platform/db.h"
#include "platform/dialogs.h"

#include <QLabel>
#include <QLineEdit>

#include <memory>

ProcuraPorNomeDeBanco::ProcuraPorNomeDeBanco(QWidget *owner, const char *nome, const QString &titulo,
                                             const QString &tabela)
    : SearchDialog(owner)
{
    setObjectName(QLatin1String(nome));
    setWindowTitle(titulo);
    resize(560, 420);
    setPrompt(QStringLiteral("Digite o nome do banco desejado:"));
    // Both tables name their columns codbanco and banco, which is what lets one set-up serve
    // either.
    setTable(tabela, QStringLiteral("codbanco"));
    addColumn(QStringLiteral("codbanco"), QStringLiteral("Código"));
    addColumn(QStringLiteral("banco"), QStringLiteral("Banco"));
    addSearchColumn(QStringLiteral("banco"));
}

TfrmProcBanco6::TfrmProcBanco6(QWidget *owner)
    : ProcuraPorNomeDeBanco(owner, "frmProcBanco6", QStringLiteral("Procura Origem"), QStringLiteral("cadbanco"))
{
}

TfrmProcBanco7::TfrmProcBanco7(QWidget *owner)
    : ProcuraPorNomeDeBanco(owner, "frmProcBanco7", QStringLiteral("Procura Destino"), QStringLiteral("cadbanco"))
{
}

TfrmProcBanco8::TfrmProcBanco8(QWidget *owner)
    : ProcuraPorNomeDeBanco(owner, "frmProcBanco8", QStringLiteral("Procura Origem"), QStringLiteral("cadbanco"))
{
}

TfrmProcBanco9::TfrmProcBanco9(QWidget *owner)
    : ProcuraPorNomeDeBanco(owner, "frmProcBanco9", QStringLiteral("Procura Destino"), QStringLiteral("cadbanco"))
{
}

TfrmProcBanco3::TfrmProcBanco3(QWidget *owner)
    : ProcuraPorNomeDeBanco(owner, "frmProcBanco3", QStringLiteral("Procura Banco"), QStringLiteral("bancos"))
{
}

bool SaiDoCodigo(QWidget *owner, QLineEdit *box, QLabel *nome, const QString &sqlNome,
                 const std::function<SearchDialog *(QWidget *)> &cria, const QString &pergunta)
{
    // The "0" is then looked up like any other code, so an empty box normally goes on to the
    // question or the picker.
    if (box->text().trimmed().isEmpty())
        box->setText(QStringLiteral("0"));
    const auto r = Db::first(sqlNome, {box->text().trimmed()});
    // Cleared when nothing is found, so the name of an earlier code does not stay beside the new
    // one.
    nome->setText(r ? r->value(0).toString() : QString());
    if (r)
        return true;
    // Answering no leaves the typed code in the box and reports it as not found.
    if (!pergunta.isEmpty() && !Dialogs::question(pergunta, QStringLiteral("Atenção")))
        return false;
    std::unique_ptr<SearchDialog> p(cria(owner));
    bool achado = false;
    // Runs while exec() is still going and writes to this function's own variables, so the picker
    // must not outlive the call; the unique_ptr sees to that.
    p->setCallback([&](const QVariant &codigo) {
        box->setText(codigo.toString());
        const auto escolhido = Db::first(sqlNome, {codigo});
        nome->setText(escolhido ? escolhido->value(0).toString() : QString());
        achado = escolhido.has_value();
    });
    p->exec();
    // Still false when the picker is closed without a choice.
    return achado;
}
