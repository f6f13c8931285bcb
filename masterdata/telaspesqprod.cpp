/*
 * Makes the two search dialogs of the product form available by name, each through a factory that
 * builds it for the given owner.
 */
#include "telaspesqprod.h"

#include "tfrmpesquisadepartamento.h"
#include "tfrmpesquisafornecprodut.h"

#include "shell/screenregistry.h"

void RegistraTelasPesqProd()
{
    ScreenRegistry::add(QStringLiteral("TfrmPesquisaFornecProdut"),
                        [](QWidget *owner) -> QDialog * { return new TfrmPesquisaFornecProdut(owner); });
    ScreenRegistry::add(QStringLiteral("TfrmPesquisaDepartamento"),
                        [](QWidget *owner) -> QDialog * { return new TfrmPesquisaDepartamento(owner); });
}
