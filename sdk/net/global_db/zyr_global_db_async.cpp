/*
 * Asynchronous global-database calls: each one checks its arguments, copies what it needs into a
 * request and posts it to the least-loaded processing thread at priority 2; the handler does the
 * work there, answers through the callback and frees the request (a paged read is queued again
 * while its callback asks for more).
 */
#include <stdlib.h>
#include <string.h>

#include "sdk/core/zyr_log.h"
#include "sdk/io/zyr_events.h"
#include "sdk/net/global_db/zyr_global_db.h"
#include "sdk/net/global_db/zyr_global_db_internal.h"

// Turns each public call into a heap-allocated request that carries copies of the arguments, so
// strings and values passed in may be released as soon as the call returns; only set_multiple_zc
// hands its array over. The public functions check arguments and fill the request, s_post gives it
// away, and s_queue_io_callback later switches on its opcode in another thread, mostly wrapping
// the synchronous or internal routine of the same purpose. Nothing may touch a request after it
// was posted successfully, since the handler may already have freed it. Separate requests may land
// on different threads, so a caller needing one write finished before another must chain them
// through the callback.
#define LOG_TAG "zyr_global_db"

namespace {

// Numbering starts at 1, so 0 is no operation. The opcode also fixes which callback type the
// request's void pointer is cast back to, so a new operation needs a handler case that casts to
// the type its public function accepted.
enum opcode_t : uint32_t { OP_GET = 1, OP_GET_RAW, OP_GET_DEL_TS, OP_GET_LAST, OP_GET_LAST_RAW, OP_GET_ALL,
                           OP_GET_ALL_RAW, OP_SET, OP_SET_RAW, OP_SET_MULTIPLE, OP_PIN, OP_DELETE, OP_FLUSH };

// Indexed by opcode, so the order must follow opcode_t exactly. Entry 0 stands in for values above
// OP_FLUSH, which makes OP_FLUSH the bound of the lookup: an opcode added after it needs a name
// here and a new bound there.
const char *const s_op_names[] = {"UNKNOWN", "GET", "GET_RAW", "GET_DEL_TS", "GET_LAST", "GET_LAST_RAW", "GET_ALL",
                                  "GET_ALL_RAW", "SET", "SET_RAW", "SET_MULTIPLE", "PIN", "DELETE", "FLUSH"};

struct io_request {
    uint32_t opcode;
    // Kept untyped because the operations use four different callback signatures. It may be NULL,
    // and each use tests for that.
    void *callback;
    void *callback_arg;
    // The request's own copy of the value to write, or of the value that goes with a deletion;
    // NULL when the caller gave none.
    uint8_t *value;
    size_t value_len;
    zyr_store_obj_t *objs;
    zyr_global_db_obj_t *values;
    // Length of objs or values, whichever is set; no operation fills both.
    size_t count;
    // Hash of the last record read by a paged read, from which the next page continues. It starts
    // zeroed by calloc.
    zyr_global_db_driver_hash_t cursor;
    // For OP_SET whether the record is written pinned; for OP_PIN true pins and false unpins.
    bool pin;
    // Records asked of the driver per callback; 0 reads the whole group in one go.
    size_t page_size;
    char *group;
    char *key;
    // Records handed out so far by a paged read. Zero also marks the first page, the one that
    // counts the group.
    size_t delivered;
    size_t total;
    // Borrowed: the default instance at the time of the call, not of the run. It must outlive the
    // requests that hold it.
    zyr_global_db_instance_t *instance;
};

// Also used on half-built requests: calloc leaves unset pointers NULL and count 0. Whatever
// somebody else still owns must be detached before this call, as s_post does.
void s_request_free(io_request *a_req) {
    free(a_req->group);
    free(a_req->key);
    free(a_req->value);
    zyr_store_obj_free(a_req->objs, a_req->count);
    zyr_global_db_objs_delete(a_req->values, a_req->count);
    free(a_req);
}

// Delivers one page and returns true when the request must run again for the next one. The
// position lives in the request (cursor, delivered, total), so the caller must keep it alive after
// true and free it after false.
bool s_paged_read(io_request *a_req) {
    bool l_raw = a_req->opcode == OP_GET_ALL_RAW;
    zyr_global_db_instance_t *l_dbi = a_req->instance;
    if (!a_req->page_size) {
        size_t l_count = 0;
        zyr_store_obj_t *l_objs = zyr_global_db_driver_read(a_req->group, nullptr, &l_count, l_raw);
        int l_rc = l_count ? 0 : ZYR_GLOBAL_DB_RC_NO_RESULTS;
        if (l_raw) {
            if (a_req->callback)
                ((zyr_global_db_raw_values_cb_t)a_req->callback)(l_dbi, l_rc, a_req->group, l_count, l_count, l_objs,
                                                                 a_req->callback_arg);
            zyr_store_obj_free(l_objs, l_count);
        } else {
            // From here on only the converted array is freed; the store array is left to the
            // conversion.
            zyr_global_db_obj_t *l_vals = l_objs ? zyr_global_db_objs_from_store_internal(l_objs, l_count) : nullptr;
            if (a_req->callback)
                ((zyr_global_db_values_cb_t)a_req->callback)(l_dbi, l_rc, a_req->group, l_count, l_count, l_vals,
                                                             a_req->callback_arg);
            zyr_global_db_objs_delete(l_vals, l_count);
        }
        // Everything was delivered at once, so the callback's wish for more is ignored.
        return false;
    }
    // The total is taken once, before the first page, and repeated to each later callback. It does
    // not follow writes made between pages, so the delivered records need not add up to it.
    if (!a_req->delivered) {
        // The count gets the same raw flag as the reads below, so that the total and the pages
        // cover the same kind of records.
        a_req->total = zyr_global_db_driver_count(a_req->group, c_zyr_global_db_driver_hash_blank, l_raw);
        if (!a_req->total) {
            if (a_req->callback) {
                if (l_raw)
                    ((zyr_global_db_raw_values_cb_t)a_req->callback)(l_dbi, ZYR_GLOBAL_DB_RC_NO_RESULTS, a_req->group,
                                                                     0, 0, nullptr, a_req->callback_arg);
                else
                    ((zyr_global_db_values_cb_t)a_req->callback)(l_dbi, ZYR_GLOBAL_DB_RC_NO_RESULTS, a_req->group, 0,
                                                                 0, nullptr, a_req->callback_arg);
            }
            return false;
        }
    }
    size_t l_count = a_req->page_size;
    zyr_store_obj_t *l_objs = zyr_global_db_driver_cond_read(a_req->group, a_req->cursor, &l_count, l_raw);
    int l_rc = ZYR_GLOBAL_DB_RC_PROGRESS;
    // Keeps the number of entries really returned, which is what must be freed; l_count may drop
    // by one below.
    size_t l_read = l_objs ? l_count : 0;
    if (!l_read) {
        // An empty page ends the read with -1, even after earlier pages succeeded, for example
        // when the remaining records vanished in between.
        l_rc = ZYR_GLOBAL_DB_RC_NO_RESULTS;
    } else {
        // A blank hash on the last entry is the end marker. With 6 entries of which the sixth is
        // blank, the callback gets 5 records and code 0; without a marker all 6 are records and
        // the code stays 2, in progress.
        a_req->cursor = zyr_global_db_driver_hash_get(&l_objs[l_read - 1]);
        if (zyr_global_db_driver_hash_is_blank(&a_req->cursor)) {
            l_count--;
            l_rc = 0;
        }
    }
    a_req->delivered += l_count;
    bool l_more = false;
    if (l_raw) {
        if (a_req->callback)
            l_more = ((zyr_global_db_raw_values_cb_t)a_req->callback)(l_dbi, l_rc, a_req->group, a_req->total, l_count,
                                                                      l_count ? l_objs : nullptr, a_req->callback_arg);
        // Frees l_read entries rather than l_count, so the end marker goes too.
        zyr_store_obj_free(l_objs, l_read);
    } else {
        // The end marker is not a record: free it before converting the rest.
        zyr_global_db_obj_t *l_vals = nullptr;
        if (l_read) {
            if (l_count < l_read) {
                free(l_objs[l_read - 1].group);
                // Clearing the entry drops the pointer just freed, so a later free of the whole
                // array cannot free the group twice.
                l_objs[l_read - 1] = {};
            }
            l_vals = l_count ? zyr_global_db_objs_from_store_internal(l_objs, l_count) : nullptr;
            // When the marker came alone there is nothing to convert, so the array is released
            // here instead.
            if (!l_count) zyr_store_obj_free(l_objs, l_read);
        }
        if (a_req->callback)
            l_more = ((zyr_global_db_values_cb_t)a_req->callback)(l_dbi, l_rc, a_req->group, a_req->total, l_count,
                                                                  l_vals, a_req->callback_arg);
        zyr_global_db_objs_delete(l_vals, l_count);
    }
    // Both are needed: the callback's true is ignored once the end was reached or nothing was
    // read. Without a callback l_more stays false, so the read stops after its first page.
    return l_rc == ZYR_GLOBAL_DB_RC_PROGRESS && l_more;
}

// The group passed on is the request's own string, and key and value are freed soon after the
// callback returns, so a callback must copy what it wants to keep.
void s_value_cb(io_request *a_req, int a_rc, const char *a_key, const void *a_value, size_t a_len, uint64_t a_ts,
                bool a_pinned) {
    if (a_req->callback)
        ((zyr_global_db_value_cb_t)a_req->callback)(a_req->instance, a_rc, a_req->group, a_key, a_value, a_len, a_ts,
                                                    a_pinned, a_req->callback_arg);
}

// Takes ownership of the record and frees it after the callback, which therefore only borrows it.
// A NULL record becomes the code -1.
void s_raw_cb(io_request *a_req, zyr_store_obj_t *a_obj) {
    if (a_req->callback)
        ((zyr_global_db_raw_cb_t)a_req->callback)(a_req->instance, a_obj ? 0 : ZYR_GLOBAL_DB_RC_NO_RESULTS, a_obj,
                                                  a_req->callback_arg);
    zyr_store_obj_free(a_obj, 1);
}

// Runs on a processing thread. Returning true has the same request queued again, which only a
// paged read does; the other paths fall through to the single s_request_free at the end, so a new
// case must break rather than return.
bool s_queue_io_callback(void *a_arg) {
    io_request *l_req = (io_request *)a_arg;
    if (g_zyr_global_db_debug_more)
        log_it(ZYR_LOG_NOTICE, "Received GlobalDB I/O message with opcode %s",
               s_op_names[l_req->opcode <= OP_FLUSH ? l_req->opcode : 0]);
    zyr_global_db_instance_t *l_dbi = l_req->instance;
    switch (l_req->opcode) {
    case OP_GET: {
        size_t l_len = 0;
        bool l_pinned = false;
        uint64_t l_ts = 0;
        uint8_t *l_value = zyr_global_db_get_sync(l_req->group, l_req->key, &l_len, &l_pinned, &l_ts);
        // A record without a value is answered like a missing one: code -1, with no value, time or
        // pin mark.
        if (l_value && l_len)
            s_value_cb(l_req, 0, l_req->key, l_value, l_len, l_ts, l_pinned);
        else
            s_value_cb(l_req, ZYR_GLOBAL_DB_RC_NO_RESULTS, l_req->key, nullptr, 0, 0, false);
        free(l_value);
        break;
    }
    case OP_GET_RAW: s_raw_cb(l_req, zyr_global_db_get_raw_sync(l_req->group, l_req->key)); break;
    case OP_GET_DEL_TS: {
        uint64_t l_ts = zyr_global_db_get_del_ts_sync(l_req->group, l_req->key);
        // A zero time means that no deletion is known, so it is reported as -1.
        s_value_cb(l_req, l_ts ? 0 : ZYR_GLOBAL_DB_RC_NO_RESULTS, l_req->key, nullptr, 0, l_ts, false);
        break;
    }
    case OP_GET_LAST: {
        char *l_key = nullptr;
        size_t l_len = 0;
        bool l_pinned = false;
        uint64_t l_ts = 0;
        uint8_t *l_value = zyr_global_db_get_last_sync(l_req->group, &l_key, &l_len, &l_pinned, &l_ts);
        // Success is judged by the key, unlike OP_GET, so a last record with an empty value still
        // answers 0.
        if (l_key)
            s_value_cb(l_req, 0, l_key, l_value, l_len, l_ts, l_pinned);
        else
            s_value_cb(l_req, ZYR_GLOBAL_DB_RC_NO_RESULTS, nullptr, nullptr, 0, 0, false);
        free(l_key);
        free(l_value);
        break;
    }
    case OP_GET_LAST_RAW:
        // This case calls the driver directly, so it checks for an instance itself: the default
        // one may have been uninstalled while the request waited.
        if (!zyr_global_db_instance_get_default()) {
            log_it(ZYR_LOG_WARNING, "%s():%d; %s", "zyr_global_db_get_last_raw_sync", __LINE__, c_error_sanity_check);
            s_raw_cb(l_req, nullptr);
        } else {
            s_raw_cb(l_req, zyr_global_db_driver_read_last(l_req->group, true));
        }
        break;
    case OP_GET_ALL:
    case OP_GET_ALL_RAW:
        // The early return skips s_request_free, because the next page needs the cursor and
        // counters kept in the request.
        if (s_paged_read(l_req)) return true;
        break;
    case OP_SET: {
        // The record is stamped when the request runs, not when the caller asked. The callback
        // receives this same stamp.
        uint64_t l_ts = zyr_global_db_now_ns_internal();
        int l_rc = zyr_global_db_write_local_internal(l_dbi, l_req->group, l_req->key, l_req->value, l_req->value_len,
                                                      l_req->pin ? ZYR_GLOBAL_DB_RECORD_PINNED : 0, l_ts, true);
        if (l_rc)
            log_it(ZYR_LOG_ERROR, "Save error for %s:%s code %d", l_req->group, l_req->key, l_rc);
        // The write's code is passed on unchanged, so the callback can tell a verdict such as -18
        // (older) from a failure. The batch writes and the deletion below reduce theirs to -6.
        s_value_cb(l_req, l_rc, l_req->key, l_req->value, l_req->value_len, l_ts, l_req->pin);
        break;
    }
    case OP_SET_RAW: {
        int l_rc = zyr_global_db_set_raw_batch_internal(l_dbi, l_req->objs, l_req->count);
        // The group is NULL because each raw record names its own. The records shown are the
        // request's copies.
        if (l_req->callback)
            ((zyr_global_db_raw_values_cb_t)l_req->callback)(l_dbi, l_rc ? ZYR_GLOBAL_DB_RC_ERROR : 0, nullptr,
                                                             l_req->count, l_req->count, l_req->objs,
                                                             l_req->callback_arg);
        break;
    }
    case OP_SET_MULTIPLE: {
        int l_rc = 0;
        size_t l_done = 0;
        // Stops at the first failure and undoes nothing written before it. Each record keeps the
        // timestamp its caller set, and its is_pinned mark is not used: the flags passed are 0.
        for (size_t i = 0; i < l_req->count && !l_rc; i++, l_done++) {
            zyr_global_db_obj_t *l_v = &l_req->values[i];
            l_rc = zyr_global_db_write_local_internal(l_dbi, l_req->group, l_v->key, l_v->value, l_v->value_len, 0,
                                                      l_v->timestamp, true);
        }
        if (l_req->callback)
            ((zyr_global_db_values_cb_t)l_req->callback)(l_dbi, l_rc ? ZYR_GLOBAL_DB_RC_ERROR : 0, l_req->group,
                                                         l_done, l_req->count, l_req->values, l_req->callback_arg);
        break;
    }
    case OP_PIN: {
        int l_rc = zyr_global_db_pin_sync(l_dbi, l_req->group, l_req->key, l_req->pin);
        s_value_cb(l_req, l_rc, l_req->key, nullptr, 0, 0, l_req->pin);
        break;
    }
    case OP_DELETE: {
        // A NULL key, as erase_table sends it, passes through here and stands for the whole group.
        int l_rc = zyr_global_db_del_internal(l_dbi, l_req->group, l_req->key, l_req->value, l_req->value_len);
        s_value_cb(l_req, l_rc ? ZYR_GLOBAL_DB_RC_ERROR : 0, l_req->key, nullptr, 0, 0, false);
        break;
    }
    case OP_FLUSH:
        if (l_req->callback)
            ((zyr_global_db_value_cb_t)l_req->callback)(l_dbi, zyr_global_db_driver_flush() ? ZYR_GLOBAL_DB_RC_ERROR : 0,
                                                        nullptr, nullptr, nullptr, 0, 0, false, l_req->callback_arg);
        break;
    // The request is still freed below, but its callback is not called.
    default: log_it(ZYR_LOG_WARNING, "Message with undefined opcode %d received in queue_io", (int)l_req->opcode);
    }
    s_request_free(l_req);
    return false;
}

// Returns NULL when the request or either string cannot be allocated, with nothing left behind. A
// NULL group or key stays NULL, which the group-wide operations rely on.
io_request *s_request_new(uint32_t a_opcode, const char *a_group, const char *a_key, void *a_cb, void *a_arg) {
    io_request *l_req = (io_request *)calloc(1, sizeof(io_request));
    if (!l_req) return nullptr;
    l_req->opcode = a_opcode;
    l_req->instance = zyr_global_db_instance_get_default();
    l_req->callback = a_cb;
    l_req->callback_arg = a_arg;
    if ((a_group && !(l_req->group = strdup(a_group))) || (a_key && !(l_req->key = strdup(a_key)))) {
        s_request_free(l_req);
        return nullptr;
    }
    return l_req;
}

// A request still queued when the processing threads end is freed unrun.
void s_request_drop(void *a_req) { s_request_free((io_request *)a_req); }

// Posts the request; a failure frees it, logs the operation's line and gives the caller's result.
int s_post(io_request *a_req, const char *a_op, bool a_fixed_error) {
    // The NULL thread leaves the choice to the queue. s_request_drop is passed along so that a
    // request that never runs is still released.
    int l_rc = zyr_proc_thread_callback_add_pri_free(nullptr, s_queue_io_callback, a_req, ZYR_QUEUE_MSG_PRIORITY_NORMAL,
                                                     s_request_drop);
    if (l_rc) {
        log_it(ZYR_LOG_ERROR, "Can't exec %s request, code %d", a_op, l_rc);
        a_req->objs = nullptr;   // the caller keeps what it handed over when queuing fails
        a_req->values = nullptr;
        s_request_free(a_req);
        return a_fixed_error ? ZYR_GLOBAL_DB_RC_ERROR : l_rc;
    }
    return 0;
}

// A macro because it must return from the public function using it. The name is a parameter so
// that helpers shared by several calls can log the one that was made.
#define SANITY_NAMED(_name, _cond)                                                               \
    do {                                                                                         \
        if (!(_cond)) {                                                                          \
            log_it(ZYR_LOG_WARNING, "%s():%d; %s", _name, __LINE__, c_error_sanity_check);      \
            return ZYR_GLOBAL_DB_RC_ERROR;                                                       \
        }                                                                                        \
    } while (0)

// Not wrapped in a block, since it declares the request in the caller's scope; use it as a full
// statement and never as the body of an if.
#define NEW_OR_FAIL(_req, ...)                  \
    io_request *_req = s_request_new(__VA_ARGS__); \
    if (!_req) {                                \
        zyr_log_alloc_error();                  \
        return ZYR_GLOBAL_DB_RC_MEMORY;         \
    }

// Copies a value into the request; on failure the request is freed.
bool s_copy_value(io_request *a_req, const void *a_value, size_t a_value_len) {
    if (!a_value || !a_value_len) return true;
    if (!(a_req->value = (uint8_t *)malloc(a_value_len))) {
        s_request_free(a_req);
        zyr_log_alloc_error();
        return false;
    }
    memcpy(a_req->value, a_value, a_value_len);
    a_req->value_len = a_value_len;
    return true;
}

bool s_has_dbi() { return zyr_global_db_instance_get_default() != nullptr; }

// Both directions share OP_PIN and differ only in the flag, which must be set before posting.
int s_pin(const char *a_group, const char *a_key, zyr_global_db_value_cb_t a_cb, void *a_arg, bool a_pin,
          const char *a_name) {
    SANITY_NAMED(a_name, s_has_dbi() && a_group && a_key);
    if (g_zyr_global_db_debug_more)
        log_it(ZYR_LOG_DEBUG, "%s \"%s\" group \"%s\" key from pinned groups", a_pin ? "Add" : "Remove", a_group,
               a_key);
    NEW_OR_FAIL(l_req, OP_PIN, a_group, a_key, (void *)a_cb, a_arg);
    l_req->pin = a_pin;
    return s_post(l_req, a_pin ? "pin" : "unpin", false);
}

int s_del(const char *a_group, const char *a_key, const void *a_value, size_t a_value_len,
          zyr_global_db_value_cb_t a_cb, void *a_arg) {
    // Only the group is required, because erase_table comes through here with a NULL key.
    SANITY_NAMED("zyr_global_db_del_ex", s_has_dbi() && a_group);
    NEW_OR_FAIL(l_req, OP_DELETE, a_group, a_key, (void *)a_cb, a_arg);
    if (!s_copy_value(l_req, a_value, a_value_len)) return ZYR_GLOBAL_DB_RC_MEMORY;
    return s_post(l_req, "del", false);
}

}  // namespace

extern "C" int zyr_global_db_get(const char *a_group, const char *a_key, zyr_global_db_value_cb_t a_cb, void *a_arg) {
    SANITY_NAMED(__func__, s_has_dbi() && a_group && a_key);
    NEW_OR_FAIL(l_req, OP_GET, a_group, a_key, (void *)a_cb, a_arg);
    return s_post(l_req, "get", true);
}

extern "C" int zyr_global_db_get_raw(const char *a_group, const char *a_key, zyr_global_db_raw_cb_t a_cb, void *a_arg) {
    SANITY_NAMED(__func__, s_has_dbi() && a_group && a_key);
    NEW_OR_FAIL(l_req, OP_GET_RAW, a_group, a_key, (void *)a_cb, a_arg);
    return s_post(l_req, "get", true);
}

extern "C" int zyr_global_db_get_del_ts(const char *a_group, const char *a_key, zyr_global_db_value_cb_t a_cb,
                                        void *a_arg) {
    SANITY_NAMED(__func__, s_has_dbi() && a_group && a_key);
    NEW_OR_FAIL(l_req, OP_GET_DEL_TS, a_group, a_key, (void *)a_cb, a_arg);
    return s_post(l_req, "get_del_ts", true);
}

extern "C" int zyr_global_db_get_last(const char *a_group, zyr_global_db_value_cb_t a_cb, void *a_arg) {
    SANITY_NAMED(__func__, s_has_dbi() && a_group);
    NEW_OR_FAIL(l_req, OP_GET_LAST, a_group, nullptr, (void *)a_cb, a_arg);
    return s_post(l_req, "get_last", true);
}

extern "C" int zyr_global_db_get_last_raw(const char *a_group, zyr_global_db_raw_cb_t a_cb, void *a_arg) {
    SANITY_NAMED(__func__, s_has_dbi() && a_group);
    NEW_OR_FAIL(l_req, OP_GET_LAST_RAW, a_group, nullptr, (void *)a_cb, a_arg);
    return s_post(l_req, "get_last", true);
}

// The page size decides how the callback's result is used: with 0 it is called once and its answer
// ignored, otherwise true asks for the next page and false ends the read.
extern "C" int zyr_global_db_get_all(const char *a_group, size_t a_page_size, zyr_global_db_values_cb_t a_cb,
                                     void *a_arg) {
    SANITY_NAMED(__func__, s_has_dbi() && a_group);
    NEW_OR_FAIL(l_req, OP_GET_ALL, a_group, nullptr, (void *)a_cb, a_arg);
    l_req->page_size = a_page_size;
    return s_post(l_req, "get_all", true);
}

extern "C" int zyr_global_db_get_all_raw(const char *a_group, size_t a_page_size, zyr_global_db_raw_values_cb_t a_cb,
                                         void *a_arg) {
    SANITY_NAMED(__func__, s_has_dbi() && a_group);
    NEW_OR_FAIL(l_req, OP_GET_ALL_RAW, a_group, nullptr, (void *)a_cb, a_arg);
    l_req->page_size = a_page_size;
    return s_post(l_req, "get_all_raw", false);
}

extern "C" int zyr_global_db_set(const char *a_group, const char *a_key, const void *a_value, size_t a_value_len,
                                 bool a_pin, zyr_global_db_value_cb_t a_cb, void *a_arg) {
    SANITY_NAMED(__func__, s_has_dbi() && a_group && a_key);
    NEW_OR_FAIL(l_req, OP_SET, a_group, a_key, (void *)a_cb, a_arg);
    if (!s_copy_value(l_req, a_value, a_value_len)) return ZYR_GLOBAL_DB_RC_MEMORY;
    l_req->pin = a_pin;
    return s_post(l_req, "set", true);
}

// Works on a copy, so the caller's array stays its own whatever the result.
extern "C" int zyr_global_db_set_raw(zyr_store_obj_t *a_objs, size_t a_count, zyr_global_db_raw_values_cb_t a_cb,
                                     void *a_arg) {
    SANITY_NAMED(__func__, s_has_dbi() && a_objs && a_count);
    NEW_OR_FAIL(l_req, OP_SET_RAW, nullptr, nullptr, (void *)a_cb, a_arg);
    if (!(l_req->objs = zyr_store_obj_copy(a_objs, a_count))) {
        s_request_free(l_req);
        zyr_log_alloc_error();
        return ZYR_GLOBAL_DB_RC_MEMORY;
    }
    // Set only once the copy exists, so the failure path above frees an empty request, and before
    // posting, because the handler reads it in another thread.
    l_req->count = a_count;
    // Remembered because s_post frees the request on failure after detaching its arrays. Without
    // this pointer the copy would be lost.
    zyr_store_obj_t *l_copy = l_req->objs;
    int l_rc = s_post(l_req, "set_raw", true);
    if (l_rc) zyr_store_obj_free(l_copy, a_count);  // the copy is ours, not the caller's
    return l_rc;
}

// Ownership passes only when 0 is returned. On -6 or -3 the array and its strings still belong to
// the caller, since s_post detaches them before freeing the request.
extern "C" int zyr_global_db_set_multiple_zc(const char *a_group, zyr_global_db_obj_t *a_values, size_t a_count,
                                             zyr_global_db_values_cb_t a_cb, void *a_arg) {
    SANITY_NAMED(__func__, s_has_dbi() && a_group && a_values && a_count);
    NEW_OR_FAIL(l_req, OP_SET_MULTIPLE, a_group, nullptr, (void *)a_cb, a_arg);
    l_req->values = a_values;
    l_req->count = a_count;
    return s_post(l_req, "set_multiple", true);
}

extern "C" int zyr_global_db_pin(const char *a_group, const char *a_key, zyr_global_db_value_cb_t a_cb, void *a_arg) {
    return s_pin(a_group, a_key, a_cb, a_arg, true, __func__);
}

extern "C" int zyr_global_db_unpin(const char *a_group, const char *a_key, zyr_global_db_value_cb_t a_cb,
                                   void *a_arg) {
    return s_pin(a_group, a_key, a_cb, a_arg, false, __func__);
}

extern "C" int zyr_global_db_del(const char *a_group, const char *a_key, zyr_global_db_value_cb_t a_cb, void *a_arg) {
    return s_del(a_group, a_key, nullptr, 0, a_cb, a_arg);
}

extern "C" int zyr_global_db_del_ex(const char *a_group, const char *a_key, const void *a_value, size_t a_value_len,
                                    zyr_global_db_value_cb_t a_cb, void *a_arg) {
    return s_del(a_group, a_key, a_value, a_value_len, a_cb, a_arg);
}

extern "C" int zyr_global_db_erase_table(const char *a_group, zyr_global_db_value_cb_t a_cb, void *a_arg) {
    return s_del(a_group, nullptr, nullptr, 0, a_cb, a_arg);
}

// Needs neither group nor key, so the callback receives NULL for both, with 0 or -6 as the
// outcome.
extern "C" int zyr_global_db_flush(zyr_global_db_value_cb_t a_cb, void *a_arg) {
    SANITY_NAMED(__func__, s_has_dbi());
    NEW_OR_FAIL(l_req, OP_FLUSH, nullptr, nullptr, (void *)a_cb, a_arg);
    return s_post(l_req, "flush", false);
}
