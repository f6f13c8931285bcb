/*
 * Fills the ScreenRegistry with the factories of the counting and stock-control screens, so that
 * they can be created by name. Several names lead to the same class: the list, entry, report and
 * lookup dialogs are shared by the fiscal and the physical count, and the constructor arguments
 * given here decide which variant a name opens.
 */
#include "telascontagem.h"

#include "tfrmcontagens.h"
#include "tfrmrecalculo.h"
#include "tfrmregulador.h"
#include "tfrmrelinventariofiscal.h"
#include "tfrmretirada.h"

#include "shell/screenregistry.h"

using Contagem::Tipo;
using Uso = TfrmListaContagens::Uso;

// Registering builds no dialog; a factory creates a new one, with the owner it is handed, each
// time it is called.
void RegistraTelasContagem()
{
    // Shortens the calls below: the plain literal becomes the key and the factory is moved into
    // the registry.
    const auto add = [](const char *nome, ScreenRegistry::Factory f) { ScreenRegistry::add(QLatin1String(nome), std::move(f)); };
    // The fiscal count.
    add("TfrmListaConfEstoque", [](QWidget *o) -> QDialog * { return new TfrmListaContagens(Tipo::Fiscal, Uso::Digitar, o); });
    add("TfrmDigInventario", [](QWidget *o) -> QDialog * { return new TfrmDigitaContagem(Tipo::Fiscal, 0, o); });
    add("TfrmProcProdInventario",
        [](QWidget *o) -> QDialog * { return new TfrmProcContagem(TfrmProcContagem::Alvo::Produto, o); });
    add("TfrmProcFuncInventario",
        [](QWidget *o) -> QDialog * { return new TfrmProcContagem(TfrmProcContagem::Alvo::Funcionario, o); });
    // Same class and count kind as TfrmListaConfEstoque above; only the Uso value sets the two
    // lists apart.
    add("TfrmListaInventario", [](QWidget *o) -> QDialog * { return new TfrmListaContagens(Tipo::Fiscal, Uso::Relacao, o); });
    add("TfrmRelacaoDigInventario", [](QWidget *o) -> QDialog * { return new TfrmRelacaoContagem(Tipo::Fiscal, 0, o); });
    add("TfrmAtualizaContagem", [](QWidget *o) -> QDialog * { return new TfrmListaContagens(Tipo::Fiscal, Uso::Atualizar, o); });
    // The physical count.
    add("TfrmGeraInventario", [](QWidget *o) -> QDialog * { return new TfrmListaContagens(Tipo::Fisico, Uso::Gerar, o); });
    add("TfrmRelInventario", [](QWidget *o) -> QDialog * { return new TfrmRelInventario(o); });
    add("TfrmDigitacaoInventario", [](QWidget *o) -> QDialog * { return new TfrmDigitaContagem(Tipo::Fisico, 0, o); });
    // The two lookups of the physical count build the same dialogs as those of the fiscal count:
    // they take an Alvo but no Tipo.
    add("TfrmProcProdInv", [](QWidget *o) -> QDialog * { return new TfrmProcContagem(TfrmProcContagem::Alvo::Produto, o); });
    add("TfrmProcFuncInv",
        [](QWidget *o) -> QDialog * { return new TfrmProcContagem(TfrmProcContagem::Alvo::Funcionario, o); });
    add("TfrmRelacaoContagemInventario", [](QWidget *o) -> QDialog * { return new TfrmRelacaoContagem(Tipo::Fisico, 0, o); });
    add("TfrmAtualizaInventario", [](QWidget *o) -> QDialog * { return new TfrmListaContagens(Tipo::Fisico, Uso::Atualizar, o); });
    // Rebuilds, statement, book, regulator, withdrawals.
    add("TfrmRecalculaProd", [](QWidget *o) -> QDialog * { return new TfrmRecalculaProd(o); });
    add("TfrmExtratoProd", [](QWidget *o) -> QDialog * { return new TfrmExtratoProd(o); });
    add("TfrmProcProdExt", [](QWidget *o) -> QDialog * { return new TfrmProcProdExt(o); });
    add("TfrmRelInventarioFiscal", [](QWidget *o) -> QDialog * { return new TfrmRelInventarioFiscal(o); });
    add("TfrmReguladorEstoque", [](QWidget *o) -> QDialog * { return new TfrmReguladorEstoque(o); });
    add("TfrmRelacaoConferenciaEstoque", [](QWidget *o) -> QDialog * { return new TfrmRelacaoConferenciaEstoque(o); });
    // One class under two names; the flag is true for the Almoxarife name and false for the plain
    // one.
    add("TfrmRetiradaAvulsaAlmoxarife", [](QWidget *o) -> QDialog * { return new TfrmRetiradaAvulsa(true, o); });
    add("TfrmRetiradaAvulsa", [](QWidget *o) -> QDialog * { return new TfrmRetiradaAvulsa(false, o); });
}
