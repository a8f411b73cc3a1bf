// Builds small zip archives byte by byte, with every field a test may want to bend.
#pragma once

#include <QByteArray>
#include <QList>
#include <QtEndian>

namespace zyrtest {

inline quint32 crc32Of(const QByteArray& data) {
    quint32 c = 0xFFFFFFFFu;
    for (char ch : data) {
        c ^= quint8(ch);
        for (int k = 0; k < 8; ++k) c = (c >> 1) ^ (0xEDB88320u & (0u - (c & 1u)));
    }
    return ~c;
}

// Raw DEFLATE of data: qCompress gives a 4-byte length, a zlib header, the stream and Adler-32.
inline QByteArray rawDeflate(const QByteArray& data) {
    const QByteArray z = qCompress(data, 9);
    return z.mid(6, z.size() - 10);
}

struct ZipEntrySpec {
    QByteArray name;
    QByteArray data;
    quint16 method = 0;             // 0 stored, 8 deflated, anything else raw bytes as given
    quint16 versionNeeded = 20;
    quint16 madeBy = 0x0314;        // Unix, 2.0
    quint32 mode = 0100644;         // Unix mode (high 16 bits of the external attributes)
    quint16 flags = 0;
    bool badCrc = false;
    qint64 declaredSize = -1;       // override of the uncompressed size
};

inline ZipEntrySpec dirEntry(const QByteArray& name) {
    ZipEntrySpec e;
    e.name = name;
    e.mode = 040755;
    return e;
}

inline void put16(QByteArray& b, quint16 v) { b.append(char(v & 0xff)).append(char(v >> 8)); }
inline void put32(QByteArray& b, quint32 v) { put16(b, quint16(v & 0xffff)); put16(b, quint16(v >> 16)); }

inline QByteArray buildZip(const QList<ZipEntrySpec>& entries, const QByteArray& comment = {}) {
    QByteArray out;
    QByteArray central;
    for (const ZipEntrySpec& e : entries) {
        const QByteArray payload = e.method == 8 ? rawDeflate(e.data) : e.data;
        quint32 crc = crc32Of(e.data);
        if (e.badCrc) crc ^= 0x1u;
        const quint32 usize = e.declaredSize >= 0 ? quint32(e.declaredSize) : quint32(e.data.size());
        const quint32 offset = quint32(out.size());
        put32(out, 0x04034b50); put16(out, e.versionNeeded); put16(out, e.flags); put16(out, e.method);
        put32(out, 0x5A210000);  // 2025-01-01 00:00
        put32(out, crc); put32(out, quint32(payload.size())); put32(out, usize);
        put16(out, quint16(e.name.size())); put16(out, 0);
        out.append(e.name).append(payload);
        put32(central, 0x02014b50); put16(central, e.madeBy); put16(central, e.versionNeeded);
        put16(central, e.flags); put16(central, e.method); put32(central, 0x5A210000);
        put32(central, crc); put32(central, quint32(payload.size())); put32(central, usize);
        put16(central, quint16(e.name.size())); put16(central, 0); put16(central, 0);
        put16(central, 0); put16(central, 0); put32(central, e.mode << 16); put32(central, offset);
        central.append(e.name);
    }
    const quint32 cdOffset = quint32(out.size());
    out.append(central);
    put32(out, 0x06054b50); put16(out, 0); put16(out, 0);
    put16(out, quint16(entries.size())); put16(out, quint16(entries.size()));
    put32(out, quint32(central.size())); put32(out, cdOffset); put16(out, quint16(comment.size()));
    out.append(comment);
    return out;
}

}  // namespace zyrtest
