/*
 * Driver wrappers: each calls its slot of the registered table, or reports the empty slot (with
 * the debug switch) and gives the slot's neutral result. A batch of several objects is one
 * driver transaction, committed only when every object was written (or was an already-gone
 * deletion) and rolled back otherwise, so a failed batch leaves no half of itself behind.
 */
#include "sdk/net/global_db/zyr_global_db_driver.h"

#include <stdlib.h>
#include <string.h>

#include <atomic>
#include <string>

#include "sdk/core/zyr_log.h"
#include "sdk/net/global_db/zyr_global_db.h"
#include "sdk/net/global_db/zyr_global_db_internal.h"

// Forwards storage calls of the global database to whichever engine is currently installed in one
// process-wide callback table. Opening a driver by name closes the previous one, lets the engine
// fill a table and copies that table into the one the wrappers read; closing empties it again.
// Reads and lookups pass straight through, while writes and deletions share one path that checks
// the objects, groups them in a transaction, and after success updates the record counts and tells
// a listener. The table has no lock here, so installing and closing must not overlap with wrapper
// calls.
#define LOG_TAG "db_driver"

namespace {

zyr_global_db_driver_callbacks_t s_drv = {};
// Atomic because the listener may be replaced while another thread is finishing a write; the table
// above has no such protection.
std::atomic<zyr_global_db_written_cb_t> s_written_cb{nullptr};
char s_drv_name[32] = "";

void s_missing(const char *a_slot) {
    if (g_zyr_global_db_debug_more) log_it(ZYR_LOG_WARNING, "Driver %s not have %s callback", s_drv_name, a_slot);
}

// Hex text of the hash in memory byte order, for log lines about records without a key. The buffer
// holds "0x", 32 digits and the terminator, so it fits a hash of at most 16 bytes: the last byte,
// i = 15, is written at offset 32 and its terminator lands at 34. A larger hash type needs a
// larger buffer.
std::string s_hash_str(const zyr_global_db_driver_hash_t &a_hash) {
    char l_buf[35] = "0x";
    const uint8_t *l_b = (const uint8_t *)&a_hash;
    for (size_t i = 0; i < sizeof(a_hash); i++) snprintf(l_buf + 2 + 2 * i, 3, "%02X", l_b[i]);
    return l_buf;
}

}  // namespace

extern "C" void zyr_global_db_driver_register(const char *a_name, const zyr_global_db_driver_callbacks_t *a_callbacks) {
    // The struct is copied, so the caller's may go away afterwards, but what its pointers lead to
    // must live on.
    s_drv = a_callbacks ? *a_callbacks : zyr_global_db_driver_callbacks_t{};
    zyr_global_db_ch_forget_internal();  // counts of what the driver before held mean nothing now
    // Names longer than 31 characters are cut to fit; the name is used for messages only, never to
    // choose a driver.
    snprintf(s_drv_name, sizeof(s_drv_name), "%s", a_name ? a_name : "");
}

// Points at the live buffer, so the text changes with the next registration; copy it to keep it.
extern "C" const char *zyr_global_db_driver_name(void) { return s_drv_name; }

// Null turns notification off. A batch that has already loaded the old pointer may still call it
// after this returns, so the old function must remain callable.
extern "C" void zyr_global_db_written_cb_set(zyr_global_db_written_cb_t a_cb) {
    s_written_cb.store(a_cb, std::memory_order_release);
}

// Gives 0 or 1 on success (1: the record was not there), -1 for a null or empty array, and
// otherwise the error code of the check, the driver or the commit. The listener runs on the
// calling thread, after the transaction has ended.
extern "C" int zyr_global_db_driver_apply(zyr_store_obj_t *a_objs, size_t a_count) {
    if (!a_objs || !a_count) return -1;
    if (g_zyr_global_db_debug_more) log_it(ZYR_LOG_DEBUG, "[%p] Process DB Request ...", (void *)a_objs);
    // A single object has no batch to keep whole, so it goes to the driver without a transaction.
    bool l_txn = a_count > 1;
    if (!s_drv.apply_store_obj) {
        s_missing("apply_store_obj");
        return 0;
    }
    // The start wrapper gives -1 both for an empty slot and possibly for a real failure, hence the
    // extra look at the slot: a driver without transactions goes on, one whose start failed stops
    // here. The end call follows a failed start too, so a driver must accept it in that state.
    if (l_txn && zyr_global_db_driver_txn_start() != 0 && s_drv.transaction_start) {
        // No transaction to hold the batch: nothing of it is written.
        zyr_global_db_driver_txn_end(false);
        log_it(ZYR_LOG_ERROR, "[%p] Can't open a transaction for %zu items", (void *)a_objs, a_count);
        return ZYR_GLOBAL_DB_RC_ERROR;
    }
    int l_ret = 0;
    size_t l_applied = 0;  // objects the driver took (or found already gone), told once the batch holds
    for (size_t i = 0; i < a_count; i++) {
        zyr_store_obj_t *l_obj = &a_objs[i];
        zyr_global_db_driver_hash_t l_hash = zyr_global_db_driver_hash_get(l_obj);
        if (zyr_global_db_driver_hash_is_blank(&l_hash)) {
            log_it(ZYR_LOG_ERROR, "Item %zu / %zu is blank!", i + 1, a_count);
            continue;
        }
        // Deletions pass false here: they may carry only a hash and no key, which is also why the
        // log calls below fall back to the hash text.
        if (!zyr_global_db_isalnum_group_key(l_obj, !(l_obj->flags & ZYR_GLOBAL_DB_RECORD_ERASE))) {
            log_it(ZYR_LOG_MSG, "Item %zu / %zu is broken!", i, a_count);
            l_ret = ZYR_GLOBAL_DB_RC_CORRUPTED;
            break;
        }
        l_ret = s_drv.apply_store_obj(l_obj);
        if (l_ret == 0 || l_ret == 1) l_applied = i + 1;
        if (l_ret == 1) {
            log_it(ZYR_LOG_INFO, "[%p] Item is missing (may be already deleted) %s/%s", (void *)a_objs, l_obj->group,
                   l_obj->key ? l_obj->key : s_hash_str(l_hash).c_str());
            break;
        }
        if (l_ret) {
            log_it(ZYR_LOG_ERROR, "[%p] Can't write item %s/%s (code %d)", (void *)a_objs, l_obj->group,
                   l_obj->key ? l_obj->key : s_hash_str(l_hash).c_str(), l_ret);
            break;
        }
    }
    // Must come before the notifications, because a failed commit replaces l_ret and so keeps them
    // from running. Example: three objects, the third fails with -5; l_applied is 2, the
    // transaction is rolled back, -5 stays and nobody is told of the first two.
    if (l_txn) l_ret = zyr_global_db_driver_txn_close(l_ret == 0 || l_ret == 1, l_ret);
    // What peers' records are counted to hold follows what the driver now holds.
    if (l_ret == 0 || l_ret == 1) {
        // Loaded once so that one batch reports to a single listener even if it is replaced
        // meanwhile.
        const zyr_global_db_written_cb_t l_cb = s_written_cb.load(std::memory_order_acquire);
        for (size_t i = 0; i < l_applied; i++) {
            zyr_global_db_ch_written_internal(&a_objs[i]);
            if (l_cb) l_cb(a_objs[i].group, a_objs[i].key);
        }
    }
    if (g_zyr_global_db_debug_more)
        log_it(ZYR_LOG_DEBUG, "[%p] Finished DB Request (code %d)", (void *)a_objs, l_ret);
    return l_ret;
}

extern "C" int zyr_global_db_driver_delete(zyr_store_obj_t *a_objs, size_t a_count) {
    if (!a_objs || !a_count) return -1;
    // The flag is set in the caller's own array and stays set after the call, whatever the result.
    for (size_t i = 0; i < a_count; i++) a_objs[i].flags |= ZYR_GLOBAL_DB_RECORD_ERASE;
    return zyr_global_db_driver_apply(a_objs, a_count);
}

extern "C" zyr_store_obj_t *zyr_global_db_driver_read(const char *a_group, const char *a_key, size_t *a_count,
                                                      bool a_with_deleted) {
    if (!s_drv.read_store_obj) {
        s_missing("read_store_obj");
        if (a_count) *a_count = 0;
        return nullptr;
    }
    // Lets callers pass a null count while the driver still gets a valid pointer to write through.
    size_t l_dummy = 0;
    return s_drv.read_store_obj(a_group, a_key, a_count ? a_count : &l_dummy, a_with_deleted);
}

extern "C" zyr_store_obj_t *zyr_global_db_driver_read_last(const char *a_group, bool a_with_deleted) {
    if (!s_drv.read_last_store_obj) {
        s_missing("read_last_store_obj");
        return nullptr;
    }
    return s_drv.read_last_store_obj(a_group, a_with_deleted);
}

extern "C" zyr_store_obj_t *zyr_global_db_driver_read_obj_below_timestamp(const char *a_group, uint64_t a_limit,
                                                                          size_t *a_count) {
    if (!s_drv.read_obj_below_timestamp) {
        s_missing("read_obj_below_timestamp");
        if (a_count) *a_count = 0;
        return nullptr;
    }
    size_t l_dummy = 0;
    return s_drv.read_obj_below_timestamp(a_group, a_limit, a_count ? a_count : &l_dummy);
}

extern "C" zyr_store_obj_t *zyr_global_db_driver_cond_read(const char *a_group, zyr_global_db_driver_hash_t a_hash,
                                                           size_t *a_count, bool a_with_deleted) {
    zyr_return_val_if_fail(a_group, nullptr);
    if (!s_drv.read_cond_store) {
        s_missing("read_cond_store");
        if (a_count) *a_count = 0;
        return nullptr;
    }
    size_t l_dummy = 0;
    return s_drv.read_cond_store(a_group, a_hash, a_count ? a_count : &l_dummy, a_with_deleted);
}

// 0 means either no matching records or a driver without this slot.
extern "C" size_t zyr_global_db_driver_count(const char *a_group, zyr_global_db_driver_hash_t a_hash,
                                             bool a_with_deleted) {
    if (!s_drv.read_count_store) {
        s_missing("read_count_store");
        return 0;
    }
    return s_drv.read_count_store(a_group, a_hash, a_with_deleted);
}

extern "C" zyr_list_t *zyr_global_db_driver_get_groups_by_mask(const char *a_mask) {
    if (!s_drv.get_groups_by_mask) {
        s_missing("get_groups_by_mask");
        return nullptr;
    }
    return s_drv.get_groups_by_mask(a_mask);
}

extern "C" bool zyr_global_db_driver_is(const char *a_group, const char *a_key) {
    if (!a_group || !a_key) return false;
    if (!s_drv.is_obj) {
        s_missing("is_obj");
        return false;
    }
    return s_drv.is_obj(a_group, a_key);
}

extern "C" bool zyr_global_db_driver_is_hash(const char *a_group, zyr_global_db_driver_hash_t a_hash) {
    if (!a_group) return false;
    if (!s_drv.is_hash) {
        s_missing("is_hash");
        return false;
    }
    return s_drv.is_hash(a_group, a_hash);
}

extern "C" int zyr_global_db_driver_txn_start(void) {
    if (!s_drv.transaction_start) {
        s_missing("transaction_start");
        return -1;
    }
    return s_drv.transaction_start();
}

extern "C" int zyr_global_db_driver_txn_end(bool a_commit) {
    if (!s_drv.transaction_end) {
        s_missing("transaction_end");
        return -1;
    }
    return s_drv.transaction_end(a_commit);
}

// An empty end slot also yields -1, but then there was no commit to fail, so a_rc stands. With
// a_rc 0 and a commit returning 5 the result is 5; with a_commit false the rollback's own code is
// dropped, since a_rc already tells why the batch failed.
extern "C" int zyr_global_db_driver_txn_close(bool a_commit, int a_rc) {
    int l_end = zyr_global_db_driver_txn_end(a_commit);
    if (!a_commit || !l_end || !s_drv.transaction_end) return a_rc;
    log_it(ZYR_LOG_ERROR, "Driver %s could not commit a transaction (code %d)", s_drv_name, l_end);
    return l_end;
}

extern "C" int zyr_global_db_driver_flush(void) {
    if (!s_drv.flush) {
        s_missing("flush");
        return 0;
    }
    return s_drv.flush();
}

// ---- the drivers this build has, chosen by name ----

namespace {
zyr_global_db_driver_callbacks_t s_opened = {};
// Remembers that closing must also shut the SQLite database; the memory driver has no such step.
bool s_opened_sqlite = false;
}  // namespace

extern "C" int zyr_global_db_driver_open(const char *a_name, const char *a_path) {
    // Runs before the name is checked, so a failed open leaves no driver installed. It also clears
    // the name buffer, so a_name must not be the pointer zyr_global_db_driver_name returned.
    zyr_global_db_driver_close();
    if (a_name && !strcmp(a_name, "memory")) {
        zyr_global_db_driver_mem_init(&s_opened);
    } else if (a_name && !strcmp(a_name, "sqlite")) {
        if (!a_path || !*a_path) {
            log_it(ZYR_LOG_ERROR, "Global database driver \"sqlite\" needs a path");
            return -2;
        }
        std::string l_file = std::string(a_path) + "/" + ZYR_GLOBAL_DB_SQLITE_FILE;
        // Any init failure becomes -2, and the flag below stays false so that a later close does
        // not shut a database that never opened.
        if (zyr_global_db_driver_sqlite_init(l_file.c_str(), &s_opened) != 0) return -2;
        s_opened_sqlite = true;
    } else {
        log_it(ZYR_LOG_ERROR, "Global database driver \"%s\" is not available (this build has \"memory\" and \"sqlite\")",
               a_name ? a_name : "");
        return -1;
    }
    zyr_global_db_driver_register(a_name, &s_opened);
    return 0;
}

extern "C" void zyr_global_db_driver_close(void) {
    // The table is emptied before the database is shut, so later calls find empty slots instead of
    // a closed engine. This also removes a driver installed directly through
    // zyr_global_db_driver_register.
    zyr_global_db_driver_register(nullptr, nullptr);
    if (s_opened_sqlite) zyr_global_db_driver_sqlite_deinit();
    s_opened_sqlite = false;
    s_opened = {};
}
