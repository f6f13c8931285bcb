/*
 * Turns a password into an Argon2 string and checks a typed password against a stored one; hash
 * and verify both capitalise before encoding as UTF-8, so "abc" matches a hash made from "ABC".
 */
#include "password.h"

#include <sodium.h>
#include <stdexcept>

namespace Senha {

static void init()
{
    // The result of the one initialisation is kept, so after a failure every later call throws
    // too.
    static const bool ok = sodium_init() >= 0;
    if (!ok)
        throw std::runtime_error("libsodium");
}

QString hash(const QString &plain)
{
    init();
    const QByteArray pw = plain.toUpper().toUtf8();
    char out[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str(out, pw.constData(), static_cast<unsigned long long>(pw.size()),
                          crypto_pwhash_OPSLIMIT_INTERACTIVE, crypto_pwhash_MEMLIMIT_INTERACTIVE)
        != 0)
        throw std::runtime_error("crypto_pwhash_str: out of memory");
    return QString::fromLatin1(out);
}

bool isHash(const QString &stored)
{
    return stored.startsWith(QLatin1String("$argon2"));
}

bool verify(const QString &plain, const QString &stored)
{
    init();
    // Stored text without the Argon2 prefix never matches, even when it equals the password typed.
    if (!isHash(stored))
        return false;
    const QByteArray pw = plain.toUpper().toUtf8();
    const QByteArray h = stored.toLatin1();
    return crypto_pwhash_str_verify(h.constData(), pw.constData(), static_cast<unsigned long long>(pw.size())) == 0;
}

} // namespace Senha
