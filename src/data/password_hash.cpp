#include "password_hash.h"

#include <sodium.h>

namespace {
bool ready() {
    static const bool ok = sodium_init() >= 0;
    return ok;
}
}  // namespace

QString PasswordHash::hash(const QString& password) {
    if (!ready()) return QString();
    const QByteArray utf8 = password.toUtf8();
    char out[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str(out, utf8.constData(), quint64(utf8.size()), crypto_pwhash_OPSLIMIT_INTERACTIVE,
                          crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0)
        return QString();
    return QString::fromLatin1(out);
}

bool PasswordHash::verify(const QString& stored, const QString& typed) {
    if (!ready() || stored.isEmpty()) return false;
    const QByteArray s = stored.toLatin1();
    const QByteArray utf8 = typed.toUtf8();
    return crypto_pwhash_str_verify(s.constData(), utf8.constData(), quint64(utf8.size())) == 0;
}

QString PasswordHash::randomPassword(int length) {
    static const char alphabet[] = "ABCDEFGHJKLMNPQRSTUVWXYZabcdefghijkmnopqrstuvwxyz23456789";
    QString out;
    if (!ready()) return out;
    for (int i = 0; i < length; ++i) out += QLatin1Char(alphabet[randombytes_uniform(sizeof(alphabet) - 1)]);
    return out;
}
