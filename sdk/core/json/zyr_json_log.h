/*
 * Logging glue of the JSON engine: every module of the engine logs through zj_log()
 * with its own module tag; debug lines go through zj_debug() and appear only when the
 * module's debug switch is on and the global level is at debug.
 */
#pragma once

#include "sdk/core/zyr_log.h"

#define zj_log(_level, _tag, ...)                                                  \
    do {                                                                           \
        zyr_log_level _zj_lvl = (zyr_log_level)(_level);                           \
        if (g_zyr_log_level <= _zj_lvl) _log_it_tag(_zj_lvl, (_tag), __VA_ARGS__); \
    } while (0)

#define zj_debug(_flag, _tag, ...)                                        \
    do {                                                                  \
        if ((_flag) && g_zyr_log_level <= ZYR_LOG_DEBUG)                  \
            _log_it_tag(ZYR_LOG_DEBUG, (_tag), __VA_ARGS__);              \
    } while (0)

namespace zyr_json_detail {
// The first error-level message since the last clear_error() on this thread, kept so a
// caller can show why a parse failed (zyr_json_get_last_error).
void note_error(const char *fmt, ...) __attribute__((format(printf, 1, 2)));
void clear_error();
}  // namespace zyr_json_detail

#define zj_error(_tag, ...)                                \
    do {                                                   \
        zyr_json_detail::note_error(__VA_ARGS__);          \
        zj_log(ZYR_LOG_ERROR, (_tag), __VA_ARGS__);        \
    } while (0)
