// The diagnostic tool's byte stream as JSON documents.
//
// The tool sends bare JSON objects with no length prefix or separator, and TCP keeps no
// boundaries, so the splitter assembles objects across reads, splits several in one read,
// bounds what it holds (kMaxBuffer) and drops junk between objects with one warning per run of
// junk. Plain Qt Core; one splitter per stream, one thread at a time.
#pragma once

#include <QByteArray>
#include <QJsonDocument>
#include <QList>

class ZyrDiagStreamSplitter {
public:
    static constexpr qsizetype kMaxBuffer = 1 << 20;

    // Adds bytes and returns the complete objects now available, in order.
    QList<QJsonDocument> feed(const QByteArray& bytes);
    qsizetype buffered() const { return m_buffer.size(); }

private:
    void dropJunk(qsizetype upTo);

    QByteArray m_buffer;
    qsizetype m_scan = 0;     // bytes of the buffer already scanned for the current object
    int m_depth = 0;
    bool m_inString = false;
    bool m_escape = false;
    bool m_warnedJunk = false;
};
