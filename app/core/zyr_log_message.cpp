// One log line built item by item; see zyr_log_message.h.
#include "app/core/zyr_log_message.h"

#include <cstdio>
#include <cstring>

// Gathers one log line in m_text and writes it from the destructor. The stream operators call
// putSpace() before adding their text, so the separator depends on the spacing flag and on whether
// an item came before. Moving a record hands its text on and silences the source, so the line is
// written once. The tag and function pointers are kept without a copy and must outlive the record.
ZyrLogMessage::ZyrLogMessage(zyr_log_level level, const char* tag, const char* function, int line)
    : m_level(level), m_tag(tag), m_function(function), m_line(line)
{
}

ZyrLogMessage::ZyrLogMessage(ZyrLogMessage&& other) noexcept
    : m_text(std::move(other.m_text))
    , m_level(other.m_level)
    , m_tag(other.m_tag)
    , m_function(other.m_function)
    , m_line(other.m_line)
    , m_spacing(other.m_spacing)
    , m_firstItem(other.m_firstItem)
{
    // A moved-from string may hold anything valid, so an empty text could not be relied on to keep
    // the source from writing.
    other.m_movedFrom = true;
}

const char* ZyrLogMessage::levelPrefix(zyr_log_level level)
{
    static const char* const s_prefix[] = {" [DBG] ", " [INF] ", " [ * ] ", " [MSG] ", " [ZYR] ",
                                           " [WRN] ", " [ATT] ", " [ERR] ", " [ ! ] "};
    // The level's value is the index, so the table must stay in the order of the levels.
    return level <= ZYR_LOG_CRITICAL ? s_prefix[level] : " [???] ";
}

ZyrLogMessage::~ZyrLogMessage()
{
    // A record that gathered no text writes no line.
    if (m_movedFrom || m_text.empty())
        return;
    const char* tag = m_tag ? m_tag : "(null)";
    // A tag that comes in its brackets already ("[CommandHistoryService]") gets no second pair,
    // so a reader finds one tag.
    const size_t tagLength = std::strlen(tag);
    // The length test comes first because an empty tag has no last character to look at. "Http" is
    // written as "[Http]", and "[Http]" stays as it is.
    const bool bracketed = tagLength >= 2 && tag[0] == '[' && tag[tagLength - 1] == ']';
    const char* open = bracketed ? "" : "[";
    const char* close = bracketed ? "" : "]";
    // The text goes in as an argument, never as the format, so a percent sign in it is printed
    // literally.
    if (m_function)
        _log_it(m_level, "%s%s%s%s %s():%d; %s", levelPrefix(m_level), open, tag, close, m_function, m_line,
                m_text.c_str());
    else
        _log_it(m_level, "%s%s%s%s %s", levelPrefix(m_level), open, tag, close, m_text.c_str());
    std::fflush(stdout);
}

void ZyrLogMessage::putSpace()
{
    if (m_spacing && !m_firstItem)
        m_text.push_back(' ');
    // Cleared even while spacing is off, so that after space() the next item knows others came
    // before it.
    m_firstItem = false;
}

ZyrLogMessage& ZyrLogMessage::nospace()
{
    m_spacing = false;
    return *this;
}

ZyrLogMessage& ZyrLogMessage::space()
{
    m_spacing = true;
    m_text.push_back(' ');
    return *this;
}

ZyrLogMessage& ZyrLogMessage::operator<<(const char* s)
{
    putSpace();
    m_text.append(s ? s : "(null)");
    return *this;
}

ZyrLogMessage& ZyrLogMessage::operator<<(const std::string& s)
{
    putSpace();
    m_text.append(s);
    return *this;
}

ZyrLogMessage& ZyrLogMessage::operator<<(char c)
{
    putSpace();
    m_text.push_back(c);
    return *this;
}

ZyrLogMessage& ZyrLogMessage::operator<<(bool b)
{
    putSpace();
    m_text.append(b ? "true" : "false");
    return *this;
}

// One body for the integer types, each an exact overload, so that no call is ambiguous between
// conversions. char is left out because it is appended as a character, not as a number.
#define ZYR_LOG_MESSAGE_INTEGER(T)                            \
    ZyrLogMessage& ZyrLogMessage::operator<<(T v)             \
    {                                                         \
        putSpace();                                           \
        m_text.append(std::to_string(v));                     \
        return *this;                                         \
    }
ZYR_LOG_MESSAGE_INTEGER(short)
ZYR_LOG_MESSAGE_INTEGER(unsigned short)
ZYR_LOG_MESSAGE_INTEGER(int)
ZYR_LOG_MESSAGE_INTEGER(unsigned int)
ZYR_LOG_MESSAGE_INTEGER(long)
ZYR_LOG_MESSAGE_INTEGER(unsigned long)
ZYR_LOG_MESSAGE_INTEGER(long long)
ZYR_LOG_MESSAGE_INTEGER(unsigned long long)
#undef ZYR_LOG_MESSAGE_INTEGER

ZyrLogMessage& ZyrLogMessage::operator<<(float v)
{
    return *this << static_cast<double>(v);
}

ZyrLogMessage& ZyrLogMessage::operator<<(double v)
{
    putSpace();
    char buf[64];
    const int n = std::snprintf(buf, sizeof buf, "%f", v);
    // snprintf returns the length the full text needs, without the terminator, so 64 or more means
    // that buf was cut short. 1e300 needs 308 characters: 301 digits, the point and six decimals.
    // The second buffer has one byte more for the terminator, and resize() drops it again.
    if (n >= static_cast<int>(sizeof buf)) {
        // Large magnitudes do not fit a small buffer in "%f" form; format them exactly.
        std::string big(static_cast<size_t>(n) + 1, '\0');
        std::snprintf(big.data(), big.size(), "%f", v);
        big.resize(static_cast<size_t>(n));
        m_text.append(big);
    } else if (n > 0) {
        m_text.append(buf, static_cast<size_t>(n));
    }
    return *this;
}

ZyrLogMessage& ZyrLogMessage::operator<<(const void* p)
{
    putSpace();
    char buf[32];
    std::snprintf(buf, sizeof buf, "0x%p", p);
    m_text.append(buf);
    return *this;
}
