/*
 * Hashes and checks passwords with PBKDF2 over SHA-256. The stored text has four dollar-separated
 * fields: the scheme tag, the iteration count, the salt in hex and the 32-byte key in Base64.
 * hashPassword always writes kIterations, while verifyPassword reads the count from the stored
 * text, so hashes made with another count still verify. unscrambleLegacyPassword turns a scrambled
 * string back into clear text byte by byte.
 */
#include "practice/password_hash.h"

#include <QCryptographicHash>
#include <QPasswordDigestor>
#include <QRandomGenerator>
#include <QStringList>

namespace pelta {
namespace {

constexpr int kIterations = 20000;

// Derives a 32-byte key from the password's UTF-8 bytes.
QByteArray derive(const QString& password, const QByteArray& salt, int iterations) {
    return QPasswordDigestor::deriveKeyPbkdf2(QCryptographicHash::Sha256, password.toUtf8(), salt, iterations,
                                              32);
}

} // namespace

QString hashPassword(const QString& password) {
    // An empty password yields an empty string, and verifyPassword accepts an empty stored value
    // only for an empty password.
    if (password.isEmpty()) return {};
    QByteArray salt(16, Qt::Uninitialized);
    // The 16-byte salt is filled as four 32-bit words from the system generator.
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32*>(salt.data()), salt.size() / 4);
    return QStringLiteral("pbkdf2-sha256$%1$%2$%3")
        .arg(kIterations)
        .arg(QString::fromLatin1(salt.toHex()),
             QString::fromLatin1(derive(password, salt, kIterations).toBase64()));
}

bool verifyPassword(const QString& password, const QString& stored) {
    if (stored.isEmpty()) return password.isEmpty();
    const QStringList parts = stored.split(QLatin1Char('$'));
    if (parts.size() != 4 || parts[0] != QLatin1String("pbkdf2-sha256")) return false;
    bool ok = false;
    const int iterations = parts[1].toInt(&ok);
    // A count that is not a number, or that is zero or negative, rejects the text before any key
    // is derived.
    if (!ok || iterations <= 0) return false;
    const QByteArray expected = QByteArray::fromBase64(parts[3].toLatin1());
    const QByteArray actual = derive(password, QByteArray::fromHex(parts[2].toLatin1()), iterations);
    // Comparison in constant time.
    if (expected.size() != actual.size()) return false;
    // Every byte is folded in even after a mismatch, so the time taken does not depend on where
    // the first difference lies.
    unsigned char diff = 0;
    for (int i = 0; i < actual.size(); ++i)
        diff |= static_cast<unsigned char>(expected[i] ^ actual[i]);
    return diff == 0;
}

QString unscrambleLegacyPassword(const QString& scrambled) {
    const QByteArray bytes = scrambled.toLatin1();
    QByteArray clear(bytes.size(), '\0');
    for (int i = 0; i < bytes.size(); ++i) {
        const int c = static_cast<unsigned char>(bytes[i]);
        // Even positions gain 30 and odd positions lose 50, both modulo 256. For example, byte 200
        // at position 0 gives 230, and byte 10 at position 1 gives 216.
        clear[i] = static_cast<char>(((i % 2 == 0) ? c + 30 : c - 50 + 256) % 256);
    }
    return QString::fromLatin1(clear);
}

} // namespace pelta
