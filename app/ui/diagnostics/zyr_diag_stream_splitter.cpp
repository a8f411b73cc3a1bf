// Diagnostic tool stream splitter; see zyr_diag_stream_splitter.h.
#include "app/ui/diagnostics/zyr_diag_stream_splitter.h"

#include "app/core/zyr_json_parses.h"

#include <QDebug>

// Cuts a byte stream into JSON objects by following bracket depth and string state one byte at a
// time, so an object split over several reads resumes where the scan stopped. The scan position,
// depth and string flags persist between calls and describe the unfinished object at the front of
// the buffer. Whenever bytes leave the front, the scan position has to be set anew with them.
void ZyrDiagStreamSplitter::dropJunk(qsizetype upTo)
{
    if (!m_warnedJunk)
        qWarning() << "Diagtool json parse error: dropped bytes that are not a JSON object";
    m_warnedJunk = true;
    m_buffer.remove(0, upTo);
    m_scan = 0;
    m_depth = 0;
    m_inString = false;
    m_escape = false;
}

QList<QJsonDocument> ZyrDiagStreamSplitter::feed(const QByteArray& bytes)
{
    QList<QJsonDocument> out;
    m_buffer.append(bytes);
    while (m_scan < m_buffer.size()) {
        const char c = m_buffer.at(m_scan);
        if (m_depth == 0) {
            // Between objects: white space is skipped, anything else up to the next "{" is junk.
            if (c == '{') {
                if (m_scan > 0)
                    m_buffer.remove(0, m_scan);
                m_scan = 1;
                m_depth = 1;
                continue;
            }
            if (c == ' ' || c == '\n' || c == '\r' || c == '\t') {
                ++m_scan;
                continue;
            }
            const qsizetype next = m_buffer.indexOf('{', m_scan);
            dropJunk(next < 0 ? m_buffer.size() : next);
            continue;
        }
        // Advanced before the byte is judged, so at the closing bracket m_scan is the object's
        // length: 7 for {"a":1}.
        ++m_scan;
        if (m_inString) {
            if (m_escape)
                m_escape = false;
            else if (c == '\\')
                m_escape = true;
            else if (c == '"')
                m_inString = false;
            continue;
        }
        if (c == '"')
            m_inString = true;
        else if (c == '{' || c == '[')
            ++m_depth;
        else if (c == '}' || c == ']')
            --m_depth;
        // Braces and brackets share one counter, so {] also gets to zero; the parser then refuses
        // it and the bytes are dropped.
        if (m_depth > 0)
            continue;
        QJsonParseError error{};
        const QJsonDocument doc = Zyr::JsonParses::fromQtJson(m_buffer.left(m_scan), &error);
        if (error.error == QJsonParseError::NoError && doc.isObject()) {
            out.append(doc);
            m_buffer.remove(0, m_scan);
            m_scan = 0;
            m_depth = 0;
            m_warnedJunk = false;
        } else {
            dropJunk(m_scan);
        }
    }
    // Checked after the loop has taken out the complete objects, so one large read of many small
    // objects passes.
    if (m_buffer.size() > kMaxBuffer) {
        // An object this large is no figure report: drop it, and its rest as junk.
        dropJunk(m_buffer.size());
        m_depth = 0;
    }
    // Whitespace between objects need not be kept.
    if (m_depth == 0 && m_scan == m_buffer.size()) {
        m_buffer.clear();
        m_scan = 0;
    }
    return out;
}
