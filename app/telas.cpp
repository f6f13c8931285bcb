/*
 * Gathers in one function the registration calls of the subsystems whose headers are included
 * here. main calls it once, after the application object exists and before the main window is
 * built, so that the screens are already registered when the window comes up.
 */
#include "telas.h"

#include "banking/telasbanking.h"
#include "fiscal/telasfiscal.h"
#include "followup/telasfollowup.h"
#include "mapa/telasmapa.h"
#include "masterdata/telasbancos.h"
#include "masterdata/telasclientes.h"
#include "masterdata/telascredito.h"
#include "masterdata/telascustos.h"
#include "masterdata/telasdepartamento.h"
#include "masterdata/telasficha.h"
#include "masterdata/telasfornecfunc.h"
#include "masterdata/telaslistas.h"
#include "masterdata/telaspesqprod.h"
#include "payables/telaspayables.h"
#include "production/telasproducao.h"
#include "sales/telasvendas.h"
#include "shell/telasatalho.h"
#include "shell/telasparametros.h"
#include "shell/telasusuarios.h"
#include "shell/telasutilitarios.h"
#include "till/telascaixa.h"
#include "stock/telasestoque.h"
#include "stock/telascontagem.h"

// A new group of screens needs two things in this file: its header above and its call below.
// Without the call the group still compiles, but nothing here registers its screens.
void RegistraTodasAsTelas()
{
    RegistraTelasAtalho();
    RegistraTelasParametros();
    RegistraTelasUsuarios();
    RegistraTelasUtilitarios();
    RegistraTelasBancos();
    RegistraTelasDepartamento();
    RegistraTelasFornecFunc();
    RegistraTelasPesqProd();
    RegistraTelasClientes();
    RegistraTelasCredito();
    RegistraTelasFicha();
    RegistraTelasMapa();
    RegistraTelasListas();
    RegistraTelasCustos();
    RegistraTelasVendas();
    RegistraTelasCaixa();
    RegistraTelasEstoque();
    RegistraTelasFiscal();
    RegistraTelasContagem();
    RegistraTelasBanking();
    RegistraTelasPayables();
    RegistraTelasProducao();
    RegistraTelasFollowup();
}
