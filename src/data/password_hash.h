#pragma once

#include <QString>

// Passwords are kept as salted Argon2id hashes (libsodium), never as typed.
class PasswordHash {
public:
    // The hash to store; empty if hashing failed (out of memory).
    static QString hash(const QString& password);
    // True when typed is the password the stored hash was made from. The
    // comparison is exact: letter case counts.
    static bool verify(const QString& stored, const QString& typed);
    // A random password of letters and digits, for a first user with no setting.
    static QString randomPassword(int length = 12);
};
