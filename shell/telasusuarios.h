#pragma once

// Registers the user register (TfrmCadastroUsuario) and the profile list
// (TfrmCadPerfil) with the screen registry.
void RegistraTelasUsuarios();
