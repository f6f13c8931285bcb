/*
 * Two till forms built from one shared base, which gets everything that sets them apart as a
 * single descriptor: form name, title, table, key, date and time columns, the employee column with
 * its label and refusal message, the question before saving, and a closing flag. Neither class
 * adds behaviour of its own here.
 */
#include "tfrmsangria.h"

TfrmSangria::TfrmSangria(QWidget *owner)
    : TfrmLancamentoCaixa({"frmSangria", QStringLiteral("Lancamento de Sangria do Caixa"), QStringLiteral("cadsangria"),
                           QStringLiteral("CodSangria"), QStringLiteral("DtSangria"), QStringLiteral("HrSangria"),
                           QStringLiteral("CodFuncDest"), QStringLiteral("Funcionário Destino:"),
                           QStringLiteral("Não foi informado o Funcionário do Caixa a quem foi retirada a sangria"),
                           QStringLiteral("Deseja salvar esta sangria?"), true},
                          owner)
{
}

// Descriptor entries go by position, so their order must match the one above; the closing flag is
// false here and true there.
TfrmAbastecimento::TfrmAbastecimento(QWidget *owner)
    : TfrmLancamentoCaixa({"frmAbastecimento", QStringLiteral("Lancamento de Abastecimento do Caixa"),
                           QStringLiteral("cadabastecimento"), QStringLiteral("CodAbastecimento"),
                           QStringLiteral("DtAbastecimento"), QStringLiteral("HrAbastecimento"),
                           QStringLiteral("CodFuncOrigem"), QStringLiteral("Funcionário Origem:"),
                           QStringLiteral("Não foi informado o Funcionário do Caixa a quem foi dado o abastecimento"),
                           QStringLiteral("Deseja salvar este abastecimento?"), false},
                          owner)
{
}
