#pragma once

#include <QString>
#include <cstddef>

// Passwords are kept as salted Argon2id hashes (libsodium), never as typed.
// New hashes use 7 MiB of memory, five passes and one lane: one of the
// settings commonly recommended as equally strong (19 MiB with two passes is
// another). The smaller memory matters on an old or busy computer: every new
// page of memory costs the login time, and 7 MiB stays closer to the cache.
// Hashes made with other settings are renewed at the next login.
class PasswordHash {
public:
    // The hash to store; empty if hashing failed (out of memory).
    static QString hash(const QString& password);
    // True when typed is the password the stored hash was made from. The
    // comparison is exact: letter case counts. Hashes made with other
    // settings verify as well.
    static bool verify(const QString& stored, const QString& typed);
    // True when a stored hash was made with other settings than new ones
    // (or with another algorithm), so that it should be made again.
    static bool needsRehash(const QString& stored);
    // A random password of letters and digits, for a first user with no setting.
    static QString randomPassword(int length = 12);

    static quint64 passes() { return 5; }
    static size_t memoryBytes() { return size_t(7) * 1024 * 1024; }
};
