// Stream-style log record for application code outside the toolkit's object model.
//
//     ZyrLogMessage(ZYR_LOG_ERROR, "NodeHttp") << "request failed, code" << code;
//
// Items are appended with <<, separated by one blank while spacing is on; the record
// writes itself as one SDK log line when destroyed: level prefix, the tag in brackets,
// (function():line; in the long form) then the text. Every non-empty record is written,
// whatever the SDK's minimum level. A record belongs to the thread that made it.
#pragma once

#include "sdk/core/zyr_log.h"

#include <string>

class ZyrLogMessage {
public:
    ZyrLogMessage(zyr_log_level level, const char* tag, const char* function = nullptr, int line = 0);
    ZyrLogMessage(ZyrLogMessage&& other) noexcept;
    ZyrLogMessage(const ZyrLogMessage&) = delete;
    ZyrLogMessage& operator=(const ZyrLogMessage&) = delete;
    ZyrLogMessage& operator=(ZyrLogMessage&&) = delete;
    ~ZyrLogMessage();

    // The seven-character prefix of a level (" [DBG] " ... " [ ! ] ", " [???] " outside 0..8).
    static const char* levelPrefix(zyr_log_level level);

    void putSpace();
    ZyrLogMessage& nospace();
    ZyrLogMessage& space();

    ZyrLogMessage& operator<<(const char* s);
    ZyrLogMessage& operator<<(const std::string& s);
    ZyrLogMessage& operator<<(char c);
    ZyrLogMessage& operator<<(bool b);
    ZyrLogMessage& operator<<(short v);
    ZyrLogMessage& operator<<(unsigned short v);
    ZyrLogMessage& operator<<(int v);
    ZyrLogMessage& operator<<(unsigned int v);
    ZyrLogMessage& operator<<(long v);
    ZyrLogMessage& operator<<(unsigned long v);
    ZyrLogMessage& operator<<(long long v);
    ZyrLogMessage& operator<<(unsigned long long v);
    ZyrLogMessage& operator<<(float v);
    ZyrLogMessage& operator<<(double v);
    ZyrLogMessage& operator<<(const void* p);

private:
    std::string m_text;
    zyr_log_level m_level;
    const char* m_tag;
    const char* m_function;
    int m_line;
    bool m_spacing = true;
    bool m_firstItem = true;
    bool m_movedFrom = false;
};
