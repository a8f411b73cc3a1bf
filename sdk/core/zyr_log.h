/*
 * SDK log: one diagnostic channel for every SDK and chain-SDK function.
 *
 * A message becomes one line: "[%m/%d/%y-%H:%M:%S]" local-time stamp, a level tag
 * (" [WRN] " ...), the module tag in brackets and a blank, then the text. The line goes
 * to the output hook (none, stdout or stderr with an ANSI colour per level) and, once
 * zyr_common_init() has opened it, to the log file (appended, flushed per line).
 *
 * Call sites test the level themselves (the log_it() macro does it), so a suppressed
 * message costs one comparison and formats nothing. Each source file names its module
 * with `#define LOG_TAG "zyr_xxx"` before using log_it().
 *
 * Threads: any thread may log; the line buffer and the stamp cache are per thread.
 * g_zyr_log_level and the hook are atomic: set at start-up, and a change while workers log
 * (a test capturing the log, a level changed from the settings) is no race.
 *
 * Never log a password, private key material, a seed or a seed digest: log at most that
 * an operation on such a value happened.
 */
#pragma once

#include <stdarg.h>
#include <stddef.h>
#include <stdint.h>

#include "sdk/core/zyr_link_name.h"

#ifdef __cplusplus
#include <atomic>
extern "C" {
#endif

typedef uint32_t zyr_log_level;

enum {
    ZYR_LOG_DEBUG = 0,
    ZYR_LOG_INFO = 1,
    ZYR_LOG_NOTICE = 2,
    ZYR_LOG_MSG = 3,
    ZYR_LOG_ZYR = 4,
    ZYR_LOG_WARNING = 5,
    ZYR_LOG_ATTENTION = 6,
    ZYR_LOG_ERROR = 7,
    ZYR_LOG_CRITICAL = 8,
};

/* Size of the per-thread line buffer; longer lines are cut for the hook (the file gets them whole). */
#define ZYR_LOG_LINE_MAX 4096
/* Length of the stamp "[%m/%d/%y-%H:%M:%S]". */
#define ZYR_LOG_STAMP_LEN 19

/* Output hook: (level, finished line, its length including the final newline). */
typedef int (*zyr_log_print_callback_t)(zyr_log_level level, const char *line, size_t len);

extern std::atomic<zyr_log_level> g_zyr_log_level;
extern const char *const c_error_sanity_check ZYR_LINK_NAME(zyr_error_text_sanity_check); /* "Sanity check error" */
extern const char *const c_error_memory_alloc
    ZYR_LINK_NAME(zyr_error_text_memory_alloc); /* "Memory allocation error" */

/* Seeds the C library's rand() and opens (or reopens) the SDK log file for appending.
 * NULL or empty path: 0, no file. Open failure: message on stderr, -1. */
int zyr_common_init(const char *app_name, const char *log_file_path);
/* Closes the log file (lines then reach the hook only). Safe to call twice. */
void zyr_common_deinit(void);

int _log_it_tag(zyr_log_level level, const char *module, const char *format, ...) ZYR_LINK_NAME(zyr_log_it_tag)
    __attribute__((format(printf, 3, 4)));
int _log_it(zyr_log_level level, const char *format, ...) ZYR_LINK_NAME(zyr_log_it)
    __attribute__((format(printf, 2, 3)));
int _log_it_tag_v(zyr_log_level level, const char *module, const char *format, va_list ap)
    ZYR_LINK_NAME(zyr_log_it_tag_v)
    __attribute__((format(printf, 3, 0)));
int _log_it_v(zyr_log_level level, const char *format, va_list ap) ZYR_LINK_NAME(zyr_log_it_v)
    __attribute__((format(printf, 2, 0)));

void zyr_log_level_set(zyr_log_level level);
zyr_log_level zyr_log_level_get(void);
/* For the calling thread only: lines below the level are left out (0: none is). Returns the
 * level before, to be set back. For a check run on what a peer sent, whose own refusals are told
 * by the caller in one counted line. */
zyr_log_level zyr_log_thread_quiet_below(zyr_log_level level);

/* 0 none, 1 stdout, 2 stderr (line-buffered); any other value changes nothing. */
void zyr_log_set_external_output(int output, void *reserved);
/* Installs any hook (the application's logger, tests); NULL selects print_it_none.
 * Returns the previous hook. */
zyr_log_print_callback_t zyr_log_set_print_callback(zyr_log_print_callback_t callback);
/* Width above 99 is refused (message on stderr); the line layout does not depend on it. */
void zyr_set_log_tag_width(size_t width);

/* What the log writes to its file is bounded (the hook gets every line):
 * - a line whose level and text (the stamp left out) repeat the line written before it is
 *   not written again but counted; the count is written as one line ("The last line came N
 *   more time(s)") once another line comes or zyr_log_flush_repeats() is called;
 * - at most the hourly limit of bytes is written per hour of the log's clock; further lines
 *   are left out and counted, and the first line of the next hour says how many were.
 * The notes themselves are written whatever the bound. */
#define ZYR_LOG_HOURLY_LIMIT_DEFAULT ((size_t)64 * 1024 * 1024)
/* 0 restores ZYR_LOG_HOURLY_LIMIT_DEFAULT. */
void zyr_log_set_hourly_limit(size_t bytes);
void zyr_log_flush_repeats(void);
/* The clock of the hourly bound, in seconds (tests step it); NULL: time(). */
typedef long long (*zyr_log_clock_t)(void);
void zyr_log_set_clock(zyr_log_clock_t clock);

int print_it_none(zyr_log_level level, const char *line, size_t len) ZYR_LINK_NAME(zyr_print_it_none);
int print_it_stdout(zyr_log_level level, const char *line, size_t len) ZYR_LINK_NAME(zyr_print_it_stdout);
int print_it_stderr(zyr_log_level level, const char *line, size_t len) ZYR_LINK_NAME(zyr_print_it_stderr);

#ifdef __cplusplus
}
#endif

/* The call-site form: level test, then the tagged writer with this file's LOG_TAG. */
#define log_it(_level, ...)                                                   \
    do {                                                                      \
        zyr_log_level _zl_lvl = (zyr_log_level)(_level);                      \
        if (g_zyr_log_level <= _zl_lvl) _log_it_tag(_zl_lvl, LOG_TAG, __VA_ARGS__); \
    } while (0)

/* Argument-check warning: "%s():%d; Sanity check error" with the function and line. */
#define zyr_log_sanity() log_it(ZYR_LOG_WARNING, "%s():%d; %s", __func__, __LINE__, c_error_sanity_check)
/* Allocation failure: critical "Memory allocation error". */
#define zyr_log_alloc_error() log_it(ZYR_LOG_CRITICAL, "%s", c_error_memory_alloc)

#define zyr_return_val_if_fail(_expr, _val) \
    do {                                    \
        if (!(_expr)) {                     \
            zyr_log_sanity();               \
            return (_val);                  \
        }                                   \
    } while (0)

#define zyr_return_if_fail(_expr) \
    do {                          \
        if (!(_expr)) {           \
            zyr_log_sanity();     \
            return;               \
        }                         \
    } while (0)
