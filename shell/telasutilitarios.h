#pragma once

// Registers the shell's utilities: backup (TfrmBackup), the SQL command
// window (TfrmExecutor, administrator only), the hardware screen
// (TfrmTesteHardware), the information box (TfrmInformes), the dollar page
// (TfrmDolar) and the support e-mail (TfrmEmail).
void RegistraTelasUtilitarios();
