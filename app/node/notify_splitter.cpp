// Notification stream splitter; see notify_splitter.h.
#include "app/node/notify_splitter.h"

#include <cassert>
#include <cstring>

// Rebuilds NUL-terminated messages from reads of any size. feed() carries an unfinished tail to
// the next call in m_buffer, and m_discarding carries the skipping of an oversized message the
// same way, so both must be reset when a new stream starts. A bound of 0 is raised to 1.
ZyrNotifySplitter::ZyrNotifySplitter(size_t maxMessage) : m_max(maxMessage ? maxMessage : 1) {}

bool ZyrNotifySplitter::cleanPiece(std::string_view piece, std::string_view& cleaned)
{
    if (piece.empty())
        return false;
    if (piece.back() != '}')
        piece.remove_suffix(1);
    // Checked again because front() on an empty view is undefined; a lone "x" is already used up
    // here.
    if (piece.empty())
        return false;
    if (piece.front() != '{')
        piece.remove_prefix(1);
    if (piece.empty())
        return false;
    cleaned = piece;
    return true;
}

void ZyrNotifySplitter::emitPiece(std::string_view piece, const PieceCallback& onPiece)
{
    std::string_view cleaned;
    if (cleanPiece(piece, cleaned) && onPiece)
        onPiece(cleaned);
}

void ZyrNotifySplitter::reset()
{
    m_buffer.clear();
    m_discarding = false;
}

void ZyrNotifySplitter::feed(const char* data, size_t length, const PieceCallback& onPiece,
                             const OverflowCallback& onOverflow)
{
    size_t pos = 0;
    while (pos < length) {
        const void* hit = std::memchr(data + pos, '\0', length - pos);
        const size_t end = hit ? size_t(static_cast<const char*>(hit) - data) : length;
        const size_t n = end - pos;
        // With a bound of 10, 6 bytes held and 5 more make 11: all are dropped and 11 is reported,
        // even when the NUL is in this same read.
        if (m_discarding) {
            // still skipping the rest of an oversized message
        } else if (m_buffer.size() + n > m_max) {
            // Too long to be a message: drop what we hold and skip to the next NUL.
            const size_t dropped = m_buffer.size() + n;
            m_buffer.clear();
            m_buffer.shrink_to_fit();
            m_discarding = true;
            if (onOverflow)
                onOverflow(dropped);
        } else if (hit && m_buffer.empty()) {
            emitPiece(std::string_view(data + pos, n), onPiece);  // whole message in this read
        } else {
            m_buffer.append(data + pos, n);
            if (hit) {
                emitPiece(m_buffer, onPiece);
                m_buffer.clear();
            }
        }
        if (!hit)
            break;
        // Reached only at a NUL, which ends any oversized message, so the next one is kept.
        m_discarding = false;
        pos = end + 1;
    }
    assert(m_buffer.size() <= m_max);
}
