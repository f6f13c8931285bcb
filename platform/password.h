#pragma once
#include <QString>

// User passwords are stored as salted Argon2id hashes (libsodium). The hash
// is taken over the password in capitals: the login compares passwords
// without regard to letter case.
namespace Senha {

QString hash(const QString &plain);
bool verify(const QString &plain, const QString &stored);
bool isHash(const QString &stored);

} // namespace Senha
