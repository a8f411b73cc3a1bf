// Hash texts, string-list comparisons and the extraction of a reply's "result".
//
// ZyrCommonInterface: SHA3-256 ("0x", upper-case), SHA-256 ("0x", lower-case) and plain
// lower-case hexadecimal texts of a buffer. ZyrCommonMethods: set-wise comparison of name
// lists and the "result" member of a command's JSON reply as text. Stateless; any thread.
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <cstddef>
#include <string>

class ZyrCommonInterface {
public:
    ZyrCommonInterface() = default;

    // "0x" and 64 upper-case digits; empty for no data.
    static std::string calculateSHA3Hash(const char* data, size_t size);
    // "0x" and 64 lower-case digits; "0x" alone for no data.
    static std::string calculateSHA256Hash(const char* data, size_t size);
    // Two lower-case digits a byte, no prefix.
    static std::string bytesToHex(const unsigned char* data, size_t length);
};

class ZyrCommonMethods {
public:
    // The distinct strings of first that are not in second, in no particular order.
    static QList<QString> getDifference(QList<QString> first, QList<QString> second);
    // Whether both lists hold the same distinct strings.
    static bool isEqualStringList(const QList<QString>& first, const QList<QString>& second);
    // "result" of a JSON reply: an object or array as indented text, a string as its UTF-8
    // bytes, anything else (or no valid reply) as an empty array.
    static QByteArray convertJsonResult(const QByteArray& reply);
};
