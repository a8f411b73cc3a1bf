/*
 * Logging glue of the JSON engine: every module of the engine logs through zj_log()
 * with its own module tag; debug lines go through zj_debug() and appear only when the
 * module's debug switch is on and the global level is at debug.
 */
#pragma once

#if __has_include("sdk/core/zyr_log.h")
#include "sdk/core/zyr_log.h"
#else
/* Until the SDK logger is in the tree: same call shape, nothing written. */
#include <stdint.h>
typedef uint32_t zyr_log_level;
enum { ZYR_LOG_DEBUG = 0, ZYR_LOG_INFO, ZYR_LOG_NOTICE, ZYR_LOG_MSG, ZYR_LOG_ZYR, ZYR_LOG_WARNING,
       ZYR_LOG_ATTENTION, ZYR_LOG_ERROR, ZYR_LOG_CRITICAL };
static const zyr_log_level g_zyr_log_level = 0;
static inline int _log_it_tag(zyr_log_level, const char *, const char *, ...) { return 0; }
#endif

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
