#include "telas.h"

#include "masterdata/telasbancos.h"
#include "masterdata/telasdepartamento.h"
#include "masterdata/telasfornecfunc.h"
#include "masterdata/telaspesqprod.h"
#include "shell/telasatalho.h"
#include "shell/telasparametros.h"
#include "shell/telasusuarios.h"

void RegistraTodasAsTelas()
{
    RegistraTelasAtalho();
    RegistraTelasParametros();
    RegistraTelasUsuarios();
    RegistraTelasBancos();
    RegistraTelasDepartamento();
    RegistraTelasFornecFunc();
    RegistraTelasPesqProd();
}
