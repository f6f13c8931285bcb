#pragma once
#include <QString>

// `zentrivo --setup-database`: creates the schema named by the configuration
// files (or brings it up to date) and, when a password arrives on standard
// input, sets it as the administrator's. Returns the process exit code.
int setupDatabase(bool readAdminPassword);
