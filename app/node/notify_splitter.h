// Cuts the node's notification byte stream into messages: each message is the text of
// one JSON object followed by one NUL byte. Plain C++ (no toolkit), so the fuzz build
// compiles it on its own.
//
// Bytes after the last NUL wait for the rest of their message, which may come in any
// number of later reads. A message that grows beyond the size bound without its NUL is
// dropped (reported once, when dropped, through onOverflow) and the splitter resynchronises at the next
// NUL, so memory stays bounded whatever the peer sends. Not thread-safe: one reader.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

class ZyrNotifySplitter {
public:
    static constexpr size_t DEFAULT_MAX_MESSAGE = 1024 * 1024;

    using PieceCallback = std::function<void(std::string_view piece)>;
    using OverflowCallback = std::function<void(size_t droppedBytes)>;

    explicit ZyrNotifySplitter(size_t maxMessage = DEFAULT_MAX_MESSAGE);

    // Feeds one read. onPiece gets every complete, non-empty message (cleaned by
    // cleanPiece; the view is valid during the call only), in stream order.
    void feed(const char* data, size_t length, const PieceCallback& onPiece, const OverflowCallback& onOverflow);
    // Forgets an unfinished message (after the connection broke).
    void reset();
    size_t pending() const { return m_buffer.size(); }
    size_t maxMessage() const { return m_max; }

    // Cleans one piece the way the node's messages need it: drops one last character
    // that is not "}" (a line end) and one first character that is not "{". False when
    // nothing is left.
    static bool cleanPiece(std::string_view piece, std::string_view& cleaned);

private:
    void emitPiece(std::string_view piece, const PieceCallback& onPiece);

    std::string m_buffer;
    size_t m_max;
    bool m_discarding = false;
};
