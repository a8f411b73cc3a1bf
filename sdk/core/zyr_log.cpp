/*
 * SDK log writer. Each thread assembles its line in its own buffer, starting with a
 * cached stamp (local-time conversion at most once per second per thread), so lines
 * are built without a lock; the stdio stream locks keep lines whole on output. Whether a
 * finished line goes to the file (the repeat count and the hourly bound, zyr_log.h) is
 * decided under one short lock; the writing itself happens outside it. The hook gets every line.
 */
#include "sdk/core/zyr_log.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <mutex>
#include <sys/stat.h>
#include <sys/types.h>
#include <fcntl.h>
#include <unistd.h>

std::atomic<zyr_log_level> g_zyr_log_level{ZYR_LOG_DEBUG};
const char *const c_error_sanity_check = "Sanity check error";
const char *const c_error_memory_alloc = "Memory allocation error";

namespace {

const char *const s_log_level_tag[16] = {
    " [DBG] ", " [INF] ", " [ * ] ", " [MSG] ", " [ZYR] ", " [WRN] ", " [ATT] ", " [ERR] ",
    " [ ! ] ", " [---] ", " [---] ", " [---] ", " [---] ", " [---] ", " [---] ", " [---] ",
};

const char *const s_ansi_seq_color[16] = {
    "\x1b[0;37;40m", "\x1b[1;32;40m", "\x1b[0;32;40m", "\x1b[1;33;40m", "\x1b[0;36;40m", "\x1b[1;35;40m",
    "\x1b[1;36;40m", "\x1b[1;31;40m", "\x1b[1;37;41m", "", "", "", "", "", "", "",
};

// Module tags are short constants; a longer one is cut so that the text keeps its room.
constexpr int s_module_tag_max = 128;

std::atomic<zyr_log_print_callback_t> s_print_callback{print_it_none};
std::atomic<FILE *> s_log_file{nullptr};
std::mutex s_log_file_mutex;  // guards opening and closing only
std::atomic<size_t> s_log_tag_width{8};

struct s_line_state {
    char buf[ZYR_LOG_LINE_MAX];
    long long cached_time = -1;
    struct tm cached_tm {};
};

thread_local s_line_state s_tagged;    // for _log_it_tag
thread_local s_line_state s_untagged;  // for _log_it
thread_local zyr_log_level s_quiet_below = 0;  // zyr_log_thread_quiet_below

void s_update_stamp(s_line_state &st)
{
    time_t now = time(nullptr);
    if ((long long)now == st.cached_time)
        return;
    if ((long long)now == st.cached_time + 1 && st.cached_tm.tm_sec <= 58) {
        st.cached_tm.tm_sec++;
    } else if (!localtime_r(&now, &st.cached_tm)) {
        memset(&st.cached_tm, 0, sizeof(st.cached_tm));
    }
    st.cached_time = now;
    char stamp[64];
    size_t n = strftime(stamp, sizeof(stamp), "[%m/%d/%y-%H:%M:%S]", &st.cached_tm);
    if (n != ZYR_LOG_STAMP_LEN) {  // out-of-range years; keep the column layout
        memset(stamp, '?', ZYR_LOG_STAMP_LEN);
        stamp[0] = '[';
        stamp[ZYR_LOG_STAMP_LEN - 1] = ']';
    }
    memcpy(st.buf, stamp, ZYR_LOG_STAMP_LEN);
}

// The bound on what is written: the last line written (its level and text after the
// stamp) and how often it came again since; the current hour's bytes and lines left out.
struct s_bound_state {
    std::mutex lock;
    char last[ZYR_LOG_LINE_MAX];
    size_t last_len = 0;
    zyr_log_level last_level = 0;
    long long repeats = 0;
    long long hour = -1;
    size_t bytes = 0;
    long long left_out = 0;
    size_t limit = ZYR_LOG_HOURLY_LIMIT_DEFAULT;
};

s_bound_state &s_bound()
{
    static s_bound_state state;
    return state;
}

std::atomic<zyr_log_clock_t> s_clock{nullptr};

long long s_clock_now()
{
    zyr_log_clock_t clock = s_clock.load(std::memory_order_relaxed);
    return clock ? clock() : (long long)time(nullptr);
}

// A note of the log itself, as one finished line with the given stamp.
struct s_note {
    zyr_log_level level = 0;
    char text[256];
    size_t len = 0;
};

void s_make_note(s_note &note, zyr_log_level level, const char *stamp, const char *format, long long count,
                 unsigned long long extra)
{
    note.level = level;
    memcpy(note.text, stamp, ZYR_LOG_STAMP_LEN);
    int n = snprintf(note.text + ZYR_LOG_STAMP_LEN, sizeof(note.text) - ZYR_LOG_STAMP_LEN, format,
                     level < 16 ? s_log_level_tag[level] : " [???] ", count, extra);
    note.len = n > 0 ? std::min(sizeof(note.text) - 1, ZYR_LOG_STAMP_LEN + (size_t)n) : 0;
}

// The repeat count of the last line, as a note (none when it did not repeat). Callers hold the lock.
void s_take_repeats(s_bound_state &b, const char *stamp, s_note &note)
{
    if (b.repeats <= 0)
        return;
    s_make_note(note, b.last_level, stamp, "%s[log] The last line came %lld more time(s)\n", b.repeats, 0);
    b.repeats = 0;
}

void s_write_file(FILE *f, const char *line, size_t len)
{
    fwrite(line, 1, len, f);
    fflush(f);
}

// Whether the finished line `line` (stamp first, len bytes) is written; the notes to write
// before it (a repeat count, the last hour's left-out lines) come back in `notes`.
bool s_admit(zyr_log_level level, const char *line, size_t len, size_t file_len, s_note (&notes)[2])
{
    s_bound_state &b = s_bound();
    const char *text = line + ZYR_LOG_STAMP_LEN;
    const size_t text_len = len > ZYR_LOG_STAMP_LEN ? len - ZYR_LOG_STAMP_LEN : 0;
    std::lock_guard<std::mutex> hold(b.lock);
    // A line cut for the hook is longer than what is kept of it: it is never taken as a repeat.
    const bool whole = file_len == len;
    if (whole && b.last_len && level == b.last_level && text_len == b.last_len && memcmp(text, b.last, text_len) == 0) {
        ++b.repeats;
        return false;
    }
    s_take_repeats(b, line, notes[0]);
    const long long hour = s_clock_now() / 3600;
    if (hour != b.hour) {
        if (b.left_out > 0)
            s_make_note(notes[1], ZYR_LOG_WARNING, line,
                        "%s[log] %lld line(s) of the last hour were left out: the log writes at most %llu bytes an hour\n",
                        b.left_out, (unsigned long long)b.limit);
        b.hour = hour;
        b.bytes = 0;
        b.left_out = 0;
    }
    if (whole)
        memcpy(b.last, text, text_len);
    b.last_len = whole ? text_len : 0;
    b.last_level = level;
    if (b.bytes + file_len > b.limit) {
        ++b.left_out;
        return false;
    }
    b.bytes += file_len;
    return true;
}

// Finishes a line of full length n (stamp + prefix + text, as the formatter reported it)
// for the hook and the file. head_len is the length of stamp + prefix.
int s_emit(s_line_state &st, zyr_log_level level, size_t head_len, size_t n, const char *format, va_list ap)
{
    size_t hook_len;
    bool cut = n > ZYR_LOG_LINE_MAX - 2;
    if (!cut) {
        st.buf[n] = '\n';
        st.buf[n + 1] = '\0';
        hook_len = n + 1;
    } else {
        memcpy(st.buf + ZYR_LOG_LINE_MAX - 5, "...\n", 5);
        hook_len = ZYR_LOG_LINE_MAX - 1;
    }
    zyr_log_print_callback_t hook = s_print_callback.load(std::memory_order_relaxed);
    int ret = hook ? hook(level, st.buf, hook_len) : 0;

    FILE *f = s_log_file.load(std::memory_order_acquire);
    if (f) {
        s_note notes[2];
        const bool admitted = s_admit(level, st.buf, hook_len, cut ? n + 1 : hook_len, notes);
        for (const s_note &note : notes)
            if (note.len)
                s_write_file(f, note.text, note.len);
        if (!admitted)
            return ret;
        if (!cut) {
            fwrite(st.buf, 1, hook_len, f);
        } else {
            flockfile(f);
            fwrite(st.buf, 1, head_len, f);
            vfprintf(f, format, ap);
            fputc('\n', f);
            funlockfile(f);
        }
        ret = fflush(f);
    }
    return ret;
}

}  // namespace

zyr_log_level zyr_log_thread_quiet_below(zyr_log_level level)
{
    const zyr_log_level before = s_quiet_below;
    s_quiet_below = level;
    return before;
}

int _log_it_tag_v(zyr_log_level level, const char *module, const char *format, va_list ap)
{
    if (!format)
        return -1;
    if (level < s_quiet_below)
        return 0;
    s_line_state &st = s_tagged;
    s_update_stamp(st);
    const char *tag = level < 16 ? s_log_level_tag[level] : " [???] ";
    int plen = snprintf(st.buf + ZYR_LOG_STAMP_LEN, sizeof(st.buf) - ZYR_LOG_STAMP_LEN, "%s[%.*s] ", tag,
                        s_module_tag_max, module ? module : "???");
    if (plen < 0)
        return plen;
    size_t head = ZYR_LOG_STAMP_LEN + (size_t)plen;
    va_list ap2;
    va_copy(ap2, ap);
    int tlen = vsnprintf(st.buf + head, sizeof(st.buf) - head, format, ap);
    if (tlen < 0) {
        va_end(ap2);
        return tlen;
    }
    int ret = s_emit(st, level, head, head + (size_t)tlen, format, ap2);
    va_end(ap2);
    return ret;
}

int _log_it_tag(zyr_log_level level, const char *module, const char *format, ...)
{
    va_list ap;
    va_start(ap, format);
    int ret = _log_it_tag_v(level, module, format, ap);
    va_end(ap);
    return ret;
}

int _log_it_v(zyr_log_level level, const char *format, va_list ap)
{
    if (!format)
        return -1;
    if (level < s_quiet_below)
        return 0;
    s_line_state &st = s_untagged;
    s_update_stamp(st);
    size_t head = ZYR_LOG_STAMP_LEN;
    va_list ap2;
    va_copy(ap2, ap);
    int tlen = vsnprintf(st.buf + head, sizeof(st.buf) - head, format, ap);
    if (tlen < 0) {
        va_end(ap2);
        return tlen;
    }
    int ret = s_emit(st, level, head, head + (size_t)tlen, format, ap2);
    va_end(ap2);
    return ret;
}

int _log_it(zyr_log_level level, const char *format, ...)
{
    va_list ap;
    va_start(ap, format);
    int ret = _log_it_v(level, format, ap);
    va_end(ap);
    return ret;
}

int zyr_common_init(const char *app_name, const char *log_file_path)
{
    (void)app_name;
    srand((unsigned)time(nullptr));
    if (!log_file_path || !*log_file_path)
        return 0;
    std::lock_guard<std::mutex> lock(s_log_file_mutex);
    // Probe the new path first: a path that cannot be opened leaves the current file in use
    // instead of losing the log. An open stream is reopened in place, so threads that are
    // writing a line keep a valid stream pointer.
    // The log tells the wallet's addresses and operations: owner-only, also when an older
    // version left it readable by others.
    int fd = open(log_file_path, O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
    if (fd >= 0) {
        struct stat st;
        if (fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && (st.st_mode & 077))
            (void)fchmod(fd, st.st_mode & 0700);
        close(fd);
    }
    FILE *f = fopen(log_file_path, "a");
    if (!f) {
        fprintf(stderr, "Can't open log file %s\n", log_file_path);
        return -1;
    }
    if (FILE *old = s_log_file.load()) {
        fclose(f);
        f = freopen(log_file_path, "a", old);
        if (!f) {
            s_log_file.store(nullptr);
            fprintf(stderr, "Can't open log file %s\n", log_file_path);
            return -1;
        }
    }
    setvbuf(f, nullptr, _IOLBF, ZYR_LOG_LINE_MAX);
    s_log_file.store(f, std::memory_order_release);
    return 0;
}

void zyr_common_deinit(void)
{
    std::lock_guard<std::mutex> lock(s_log_file_mutex);
    FILE *f = s_log_file.exchange(nullptr);
    if (f)
        fclose(f);
}

void zyr_log_set_hourly_limit(size_t bytes)
{
    s_bound_state &b = s_bound();
    std::lock_guard<std::mutex> hold(b.lock);
    b.limit = bytes ? bytes : ZYR_LOG_HOURLY_LIMIT_DEFAULT;
}

void zyr_log_flush_repeats(void)
{
    s_line_state &st = s_untagged;
    s_update_stamp(st);
    s_note note;
    {
        s_bound_state &b = s_bound();
        std::lock_guard<std::mutex> hold(b.lock);
        s_take_repeats(b, st.buf, note);
        b.last_len = 0;
    }
    FILE *f = s_log_file.load(std::memory_order_acquire);
    if (note.len && f)
        s_write_file(f, note.text, note.len);
}

void zyr_log_set_clock(zyr_log_clock_t clock)
{
    s_clock.store(clock, std::memory_order_relaxed);
}

void zyr_log_level_set(zyr_log_level level)
{
    g_zyr_log_level.store(level, std::memory_order_relaxed);
}

zyr_log_level zyr_log_level_get(void)
{
    return g_zyr_log_level.load(std::memory_order_relaxed);
}

void zyr_log_set_external_output(int output, void *reserved)
{
    (void)reserved;
    switch (output) {
    case 0:
        s_print_callback.store(print_it_none);
        break;
    case 1:
        s_print_callback.store(print_it_stdout);
        break;
    case 2:
        setvbuf(stderr, nullptr, _IOLBF, ZYR_LOG_LINE_MAX);
        s_print_callback.store(print_it_stderr);
        break;
    default:
        break;
    }
}

zyr_log_print_callback_t zyr_log_set_print_callback(zyr_log_print_callback_t callback)
{
    return s_print_callback.exchange(callback ? callback : print_it_none);
}

void zyr_set_log_tag_width(size_t width)
{
    if (width > 99) {
        fprintf(stderr, "Can't set width %zd", (ssize_t)width);
        return;
    }
    s_log_tag_width.store(width);
}

int print_it_none(zyr_log_level, const char *, size_t)
{
    return 0;
}

static int s_print_it_stream(FILE *stream, zyr_log_level level, const char *line, size_t len)
{
    flockfile(stream);
    fputs(level < 16 ? s_ansi_seq_color[level] : "", stream);
    fwrite(line, 1, len, stream);
    funlockfile(stream);
    return fflush(stream);
}

int print_it_stdout(zyr_log_level level, const char *line, size_t len)
{
    return s_print_it_stream(stdout, level, line, len);
}

int print_it_stderr(zyr_log_level level, const char *line, size_t len)
{
    return s_print_it_stream(stderr, level, line, len);
}
