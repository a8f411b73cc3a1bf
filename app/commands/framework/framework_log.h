// Log records of the framework classes: each begins with the class's bracketed tag, which is
// also the record's tag.
#pragma once

#include "app/core/zyr_log_message.h"

namespace CommandExecution {

inline ZyrLogMessage taggedLog(zyr_log_level level, const char* tag)
{
    ZyrLogMessage msg(level, tag);
    msg << tag;
    return msg;
}

}  // namespace CommandExecution
