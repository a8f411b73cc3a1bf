// Hash texts and list helpers (see common_helpers.h).
#include "app/json/common_helpers.h"

#include "app/core/zyr_json_parses.h"
#include "sdk/core/zyr_sha3.h"
#include "sdk/crypto/sig/sphincsplus/spx_sha256.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>

namespace {

// `digits` must hold at least 16 characters. Each byte gives its high half first, so 0x2F with
// kUpper becomes "2F", and a length of 0 gives an empty text.
std::string s_hex(const unsigned char* data, size_t length, const char* digits)
{
    std::string out;
    out.reserve(length * 2);
    for (size_t i = 0; i < length; i++) {
        out.push_back(digits[data[i] >> 4]);
        out.push_back(digits[data[i] & 15]);
    }
    return out;
}

const char* const kUpper = "0123456789ABCDEF";
const char* const kLower = "0123456789abcdef";

}  // namespace

std::string ZyrCommonInterface::calculateSHA3Hash(const char* data, size_t size)
{
    // Null or empty input is answered before hashing, so the digest of empty data is never
    // returned. The result here lacks even the "0x" that calculateSHA256Hash keeps.
    if (!data || size == 0)
        return std::string();
    unsigned char digest[32];
    SHA3_256(digest, reinterpret_cast<const unsigned char*>(data), size);
    return "0x" + s_hex(digest, sizeof(digest), kUpper);
}

std::string ZyrCommonInterface::calculateSHA256Hash(const char* data, size_t size)
{
    if (!data || size == 0)
        return "0x";
    uint8_t digest[32];
    sha256(digest, reinterpret_cast<const uint8_t*>(data), size);
    return "0x" + s_hex(digest, sizeof(digest), kLower);
}

std::string ZyrCommonInterface::bytesToHex(const unsigned char* data, size_t length)
{
    return data ? s_hex(data, length, kLower) : std::string();
}

QList<QString> ZyrCommonMethods::getDifference(QList<QString> first, QList<QString> second)
{
    // The sets also drop repeats: first = a, a, b with second = b gives a single a.
    QSet<QString> a(first.begin(), first.end());
    const QSet<QString> b(second.begin(), second.end());
    a.subtract(b);
    return QList<QString>(a.begin(), a.end());
}

bool ZyrCommonMethods::isEqualStringList(const QList<QString>& first, const QList<QString>& second)
{
    // Order and repeats do not count: a, a, b equals b, a.
    return QSet<QString>(first.begin(), first.end()) == QSet<QString>(second.begin(), second.end());
}

QByteArray ZyrCommonMethods::convertJsonResult(const QByteArray& reply)
{
    const QJsonObject object = Zyr::JsonParses::fromQtJson(reply).object();
    // A missing member gives an undefined value, which fails the three type tests below just as a
    // number, a boolean or null does, so all of these end in the empty array.
    const QJsonValue result = object.value(QStringLiteral("result"));
    if (result.isObject())
        return QJsonDocument(result.toObject()).toJson(QJsonDocument::Indented);
    if (result.isArray())
        return QJsonDocument(result.toArray()).toJson(QJsonDocument::Indented);
    if (result.isString())
        return result.toString().toUtf8();
    return QByteArray();
}
