/*
 * Hashes, checks and draws passwords with libsodium, each method going through ready first and
 * giving an empty or false result when the library cannot start.
 */
#include "password_hash.h"

#include <sodium.h>

namespace {
// The static initialiser runs once, even with several threads calling, so later calls cost only a
// test.
bool ready() {
    static const bool ok = sodium_init() >= 0;
    return ok;
}
}  // namespace

QString PasswordHash::hash(const QString& password) {
    if (!ready()) return QString();
    const QByteArray utf8 = password.toUtf8();
    char out[crypto_pwhash_STRBYTES];
    // libsodium always computes Argon2 with one lane.
    if (crypto_pwhash_argon2id_str(out, utf8.constData(), quint64(utf8.size()), passes(), memoryBytes()) != 0)
        return QString();
    return QString::fromLatin1(out);
}

bool PasswordHash::verify(const QString& stored, const QString& typed) {
    // An empty text, which hash returns on failure, matches no password.
    if (!ready() || stored.isEmpty()) return false;
    const QByteArray s = stored.toLatin1();
    const QByteArray utf8 = typed.toUtf8();
    return crypto_pwhash_str_verify(s.constData(), utf8.constData(), quint64(utf8.size())) == 0;
}

bool PasswordHash::needsRehash(const QString& stored) {
    if (!ready()) return false;
    const QByteArray s = stored.toLatin1();
    // 1 for other settings, -1 for a hash that is not Argon2id at all.
    return crypto_pwhash_argon2id_str_needs_rehash(s.constData(), passes(), memoryBytes()) != 0;
}

QString PasswordHash::randomPassword(int length) {
    // I, O, l, 0 and 1, which are easily confused, are left out; sizeof counts the closing zero
    // byte, hence the minus one below.
    static const char alphabet[] = "ABCDEFGHJKLMNPQRSTUVWXYZabcdefghijkmnopqrstuvwxyz23456789";
    QString out;
    if (!ready()) return out;
    for (int i = 0; i < length; ++i) out += QLatin1Char(alphabet[randombytes_uniform(sizeof(alphabet) - 1)]);
    return out;
}
