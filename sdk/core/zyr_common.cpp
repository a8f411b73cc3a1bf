/*
 * Common helpers: hex/decimal text, field packing, error texts, gathered writes and the
 * interval timers. The timers run on one SDK timer thread (started with the first timer),
 * which stands in for the system timer queue; the record table is guarded by a
 * reader-writer lock so that a late expiry of a deleted timer finds nothing to call.
 */
#include "sdk/core/zyr_common.h"
#include "sdk/core/zyr_hex_digit.h"

#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <map>
#include <mutex>
#include <shared_mutex>
#include <thread>
#include <unistd.h>

// The text, memory and packing helpers stand alone; packing and unpacking read pointer and size
// pairs from a variable argument list until they meet the address of doof. For timers, creation
// adds a record to a map and wakes the timer thread, which picks the earliest due record, releases
// run_mutex and runs its callback. Deletion removes the record first, then waits for a running
// callback. Where both locks are held, run_mutex is taken before rwlock.
#define LOG_TAG "zyr_common"

const uint8_t doof = 0xD0;

// A product that overflows gives null instead of a short block. Zero bytes become one, so null
// means failure and not an empty request.
void *zyr_malloc_count(size_t count, size_t size)
{
    size_t total;
    if (__builtin_mul_overflow(count, size, &total))
        return nullptr;
    return malloc(total ? total : 1);
}

// On null, overflow included, the old block is untouched and still the caller's. The size passed
// on is never 0, since realloc with 0 may free the block.
void *zyr_realloc_count(void *ptr, size_t count, size_t size)
{
    size_t total;
    if (__builtin_mul_overflow(count, size, &total))
        return nullptr;
    return realloc(ptr, total ? total : 1);
}

void *zyr_memdup(const void *src, size_t size)
{
    if (!src || !size)
        return nullptr;
    void *p = malloc(size);
    if (p)
        memcpy(p, src, size);
    return p;
}

void zyr_memzero_secure(void *ptr, size_t size)
{
    if (ptr && size)
        explicit_bzero(ptr, size);
}

size_t zyr_bin2hex(char *out, const void *in, size_t size)
{
    static const char digits[] = "0123456789ABCDEF";
    if (!out || !in)
        return 0;
    const uint8_t *b = (const uint8_t *)in;
    for (size_t i = 0; i < size; i++) {
        out[2 * i] = digits[b[i] >> 4];
        out[2 * i + 1] = digits[b[i] & 0x0F];
    }
    out[2 * size] = '\0';
    return size;
}

// Not the hex-digit reader: every character has a value here (its code less 87, 55 or 48),
// and the seeds of legacy restore strings, which are not hex, depend on those values.
static inline uint8_t s_hex_value(char c)
{
    unsigned char u = (unsigned char)c;
    if (u > 0x60)
        return (uint8_t)(u - 87);
    if (u > 0x40)
        return (uint8_t)(u - 55);
    return (uint8_t)(u - 48);
}

// Returns the number of characters read, not bytes written. With an odd length the first character
// forms a byte by itself: "ABC" gives 0A BC. Characters are not checked, so callers that need real
// hex test with zyr_is_hex_string first.
ssize_t zyr_hex2bin(void *out, const char *in, ssize_t length)
{
    if (!out || !in)
        return 0;
    if (length <= 0)
        return length;
    uint8_t *o = (uint8_t *)out;
    ssize_t i = 0;
    if (length & 1)
        *o++ = s_hex_value(in[i++]);
    for (; i < length; i += 2)
        *o++ = (uint8_t)((s_hex_value(in[i]) << 4) | s_hex_value(in[i + 1]));
    return length;
}

// Returns 0 for hex, 1 at the first other character and -1 for no input. A terminator before
// length ends the test, so a shorter text can pass.
int zyr_is_hex_string(const char *text, size_t length)
{
    if (!text || !length)
        return -1;
    for (size_t i = 0; i < length && text[i]; i++)
        if (zyr_hex_digit((unsigned char)text[i]) < 0)
            return 1;
    return 0;
}

zyr_maxint_str_t zyr_utoa_(uint64_t value)
{
    zyr_maxint_str_t r;
    char tmp[21];
    size_t n = 0;
    // Digits come out lowest first and are reversed below; the loop runs at least once, so 0 gives
    // "0".
    do {
        tmp[n++] = (char)('0' + value % 10);
        value /= 10;
    } while (value);
    for (size_t i = 0; i < n; i++)
        r.s[i] = tmp[n - 1 - i];
    r.s[n] = '\0';
    return r;
}

zyr_maxint_str_t zyr_itoa_(int64_t value)
{
    if (value >= 0)
        return zyr_utoa_((uint64_t)value);
    zyr_maxint_str_t u = zyr_utoa_(0 - (uint64_t)value);  // well defined for INT64_MIN
    zyr_maxint_str_t r;
    r.s[0] = '-';
    memcpy(r.s + 1, u.s, sizeof(r.s) - 1);
    return r;
}

void zyr_digit_from_string(const char *text, void *out, size_t size)
{
    if (!text || !out)
        return;
    uint64_t v = 0;
    if (text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        for (const char *p = text + 2;; p++) {
            int d = zyr_hex_digit(*p);
            if (d < 0)
                break;
            v = (v << 4) | (unsigned)d;
        }
    } else {
        for (const char *p = text; *p >= '0' && *p <= '9'; p++)
            v = v * 10 + (uint64_t)(*p - '0');
    }
    memset(out, 0, size);
    uint8_t *o = (uint8_t *)out;
    // Lowest byte first, cut to size: 0x12345 into two bytes gives 45 23. Text that starts with no
    // digit, a minus sign included, gives 0.
    for (size_t i = 0; i < size && i < 8; i++)
        o[i] = (uint8_t)(v >> (8 * i));
}

zyr_node_addr_str_t zyr_stream_node_addr_to_str_static_(zyr_stream_node_addr_t address)
{
    zyr_node_addr_str_t r;
    uint64_t a = address.uint64;
    snprintf(r.s, sizeof(r.s), "%04hX::%04hX::%04hX::%04hX", (unsigned short)(a >> 48), (unsigned short)(a >> 32),
             (unsigned short)(a >> 16), (unsigned short)a);
    return r;
}

void *zyr_serialize_multy(void *buffer, uint64_t total, ...)
{
    zyr_return_val_if_fail(total, nullptr);
    bool own = false;
    if (!buffer) {
        buffer = calloc(1, total);
        if (!buffer) {
            zyr_log_alloc_error();
            return nullptr;
        }
        own = true;
    }
    uint8_t *out = (uint8_t *)buffer;
    uint64_t used = 0;
    bool ok = true;
    va_list ap;
    va_start(ap, total);
    for (;;) {
        const void *src = va_arg(ap, const void *);
        if (src == (const void *)&doof)
            break;
        // Sizes are read as uint64_t, so callers must pass that width; a plain int could be
        // misread. Empty fields are skipped and add nothing to used.
        uint64_t size = va_arg(ap, uint64_t);
        if (!src || !size)
            continue;
        if (size > total - used) {
            ok = false;
            break;
        }
        memcpy(out + used, src, size);
        used += size;
    }
    va_end(ap);
    // The fields must fill total exactly. On mismatch only a buffer allocated here is freed; the
    // caller's own keeps what was already copied.
    if (!ok || used != total) {
        log_it(ZYR_LOG_ERROR, "Serialized data size mismatch");
        if (own)
            free(buffer);
        return nullptr;
    }
    return buffer;
}

int zyr_deserialize_multy(const void *buffer, uint64_t total, ...)
{
    zyr_return_val_if_fail(buffer && total, -1);
    const uint8_t *in = (const uint8_t *)buffer;
    uint64_t used = 0;
    int ret = 0;
    va_list ap;
    va_start(ap, total);
    for (;;) {
        void *dst = va_arg(ap, void *);
        if (dst == (const void *)&doof)
            break;
        uint64_t size = va_arg(ap, uint64_t);
        // Objects before this one have already been filled when -2 is returned. Leftover input, by
        // contrast, is only logged and still counts as success.
        if (size > total - used) {
            log_it(ZYR_LOG_ERROR, "Objects sizes exeed total buffer size: %llu > %llu",
                   (unsigned long long)(used + size), (unsigned long long)total);
            ret = -2;
            break;
        }
        if (size)
            memcpy(dst, in + used, size);
        used += size;
    }
    va_end(ap);
    if (!ret && used < total)
        log_it(ZYR_LOG_WARNING, "Unprocessed %llu bytes after deserialization", (unsigned long long)(total - used));
    return ret;
}

zyr_errnum_str_t zyr_strerror_(long long code)
{
    zyr_errnum_str_t r;
    char tmp[sizeof(r.s)];
    // The range test keeps a wide code from being cut to an int: 4294967298 would turn into 2 and
    // get that error's text. The GNU strerror_r may return a pointer other than tmp, so msg is
    // used, not tmp.
    const char *msg = (code >= INT32_MIN && code <= INT32_MAX) ? strerror_r((int)code, tmp, sizeof(tmp)) : nullptr;
    if (!msg || !strncmp(msg, "Unknown error", 13))
        snprintf(r.s, sizeof(r.s), "Unknown error code %lld", code);
    else
        snprintf(r.s, sizeof(r.s), "%s", msg);
    return r;
}

zyr_errnum_str_t zyr_str_ntstatus_(long long code)
{
    (void)code;
    static std::once_flag s_once;
    std::call_once(s_once, [] { log_it(ZYR_LOG_CRITICAL, "NtDll error \"%s\"", "ntdll.dll is not available on this system"); });
    zyr_errnum_str_t r;
    r.s[0] = '\0';
    return r;
}

ssize_t zyr_writev(int fd, const char *name, const struct iovec *buffers, size_t count, int *error_out)
{
    (void)name;
    if (!buffers || !count) {
        log_it(ZYR_LOG_ERROR, "Bad input data");
        return -1;
    }
    ssize_t total = 0;
    for (size_t i = 0; i < count; i++) {
        const char *p = (const char *)buffers[i].iov_base;
        size_t left = buffers[i].iov_len;
        while (left) {
            // write may accept only part of a buffer, so p and left advance by what was taken. A
            // call interrupted by a signal is retried. On error, earlier bytes have already gone
            // out and their count is not returned.
            ssize_t n = write(fd, p, left);
            if (n < 0) {
                if (errno == EINTR)
                    continue;
                if (error_out)
                    *error_out = errno;
                return -1;
            }
            p += n;
            left -= (size_t)n;
            total += n;
        }
    }
    return total;
}

/* ---- interval timers ---- */

struct zyr_interval_timer {
    zyr_timer_callback_t callback;
    void *arg;
    std::chrono::milliseconds period;
    std::chrono::steady_clock::time_point due;
};

namespace {

struct s_timer_queue {
    std::shared_mutex rwlock;                            // s_timers_rwlock: the table
    std::map<uintptr_t, zyr_interval_timer *> timers;    // s_timers_map: keyed by handle value
    std::mutex run_mutex;                                // schedule and the running callback
    std::condition_variable cv;
    std::condition_variable idle_cv;
    zyr_interval_timer *running = nullptr;
    bool free_running = false;  // the running timer deleted itself from its callback
    // Tells zyr_interval_timer_delete whether it was called from a callback, where waiting for
    // that callback would never end.
    std::thread::id thread_id;
    bool started = false;
};

s_timer_queue &s_queue()
{
    // Never destroyed: the timer thread may outlive static destruction at exit.
    static s_timer_queue *q = new s_timer_queue;
    return *q;
}

void s_timer_dispatch(zyr_interval_timer *timer)
{
    if (!timer) {
        log_it(ZYR_LOG_ERROR, "Timer cb arg is NULL");
        return;
    }
    s_timer_queue &q = s_queue();
    zyr_timer_callback_t cb = nullptr;
    void *arg = nullptr;
    {
        // The record is looked up again because it may have been deleted since run_mutex was
        // released. Callback and argument are copied so the lock is free during the call; a
        // callback that creates or deletes timers needs it for writing.
        std::shared_lock<std::shared_mutex> rl(q.rwlock);
        auto it = q.timers.find((uintptr_t)timer);
        if (it != q.timers.end()) {
            cb = it->second->callback;
            arg = it->second->arg;
        }
    }
    if (!cb) {
        log_it(ZYR_LOG_WARNING, "Timer '%p' is not initialized", (void *)timer);
        return;
    }
    cb(arg);
}

void s_timer_thread()
{
    s_timer_queue &q = s_queue();
    std::unique_lock<std::mutex> lk(q.run_mutex);
    for (;;) {
        zyr_interval_timer *next = nullptr;
        {
            std::shared_lock<std::shared_mutex> rl(q.rwlock);
            for (auto &kv : q.timers)
                if (!next || kv.second->due < next->due)
                    next = kv.second;
        }
        if (!next) {
            q.cv.wait(lk);
            continue;
        }
        auto due = next->due;
        if (std::chrono::steady_clock::now() < due) {
            // Wakes at the due time or when a timer is added or removed; either way the scan
            // starts over, since next may be gone.
            q.cv.wait_until(lk, due);
            continue;  // the table may have changed meanwhile
        }
        // Counted from the planned time, so delays do not add up. With a 100 ms period, a run due
        // at 100 but started at 350 is followed at once by those for 200 and 300.
        next->due = due + next->period;
        q.running = next;
        lk.unlock();
        s_timer_dispatch(next);
        lk.lock();
        // A callback that deleted its own timer could not free it, as this loop still held the
        // pointer; it is freed here.
        if (q.free_running) {
            delete next;
            q.free_running = false;
        }
        q.running = nullptr;
        q.idle_cv.notify_all();
    }
}

}  // namespace

zyr_interval_timer_t *zyr_interval_timer_create(unsigned int interval_ms, zyr_timer_callback_t callback, void *arg)
{
    zyr_return_val_if_fail(callback && interval_ms, nullptr);
    zyr_interval_timer *t = new (std::nothrow) zyr_interval_timer;
    if (!t) {
        zyr_log_alloc_error();
        return nullptr;
    }
    t->callback = callback;
    t->arg = arg;
    t->period = std::chrono::milliseconds(interval_ms);
    t->due = std::chrono::steady_clock::now() + t->period;
    s_timer_queue &q = s_queue();
    {
        // Held until the record is in the table: the thread is started once, and its first scan
        // waits for this lock and so finds the timer.
        std::lock_guard<std::mutex> lk(q.run_mutex);
        if (!q.started) {
            try {
                std::thread th(s_timer_thread);
                q.thread_id = th.get_id();
                th.detach();
            } catch (...) {
                delete t;
                return nullptr;
            }
            q.started = true;
        }
        std::unique_lock<std::shared_mutex> wl(q.rwlock);
        q.timers[(uintptr_t)t] = t;
    }
    q.cv.notify_all();
    log_it(ZYR_LOG_DEBUG, "Interval timer %p created", (void *)t);
    return t;
}

int zyr_interval_timer_delete(zyr_interval_timer_t *timer)
{
    zyr_return_val_if_fail(timer, -1);
    s_timer_queue &q = s_queue();
    std::unique_lock<std::mutex> lk(q.run_mutex);
    {
        std::unique_lock<std::shared_mutex> wl(q.rwlock);
        // An unknown or already deleted handle ends here, before it is dereferenced.
        if (!q.timers.erase((uintptr_t)timer))
            return -1;
    }
    // Wait for a callback of this timer that is running on the timer thread, unless we are it.
    if (std::this_thread::get_id() != q.thread_id)
        q.idle_cv.wait(lk, [&] { return q.running != timer; });
    // Off the timer thread, the callback has now finished and cannot start again, so the caller
    // may release arg. The caller must not hold a lock that the callback needs, or the wait above
    // would not end.
    lk.unlock();
    q.cv.notify_all();
    if (std::this_thread::get_id() == q.thread_id) {
        std::lock_guard<std::mutex> lk2(q.run_mutex);
        if (q.running == timer) {  // the loop frees it once the callback returns
            q.free_running = true;
            return 0;
        }
    }
    // Also reached when a callback deletes a timer other than its own, which can be freed at once.
    delete timer;
    return 0;
}
