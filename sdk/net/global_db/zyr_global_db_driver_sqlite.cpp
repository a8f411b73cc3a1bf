/*
 * The SQLite storage driver: the global database in one file that outlives the process.
 *
 * One table holds every record, keyed by group and key, with a second index on group and
 * record hash; the hash is stored as its 16 bytes, which SQLite compares as a byte string, so
 * ordered reads walk the index in exactly the record-hash order of the driver layer (time,
 * then CRC) and the timestamp and CRC are read back from it. A record without a value stores
 * NULL.
 *
 * The file is in WAL mode with synchronous=FULL: a write outside a transaction is committed
 * (and the log synced) before the apply answers, and a transaction's writes are committed and
 * synced when it ends, so a write answered as done survives the process being killed and the
 * machine losing power. Locking mode is exclusive: the file is this process's while the driver
 * has it open (a second process is refused), and no shared-memory file is made.
 *
 * Opening checks what is found at the path: anything but a regular file (a FIFO, a folder, a
 * symbolic link) is moved aside as "<file>.not-a-file-<UTC>", and a file that is not a database
 * or fails the check at open as "<file>.damaged-<UTC>", a database of another program as
 * "<file>.foreign-<UTC>" (its "-wal", "-shm" and "-journal" beside it go along, with the same
 * suffix added); each move is logged with the name of the copy and a fresh database is started.
 * A companion that is no regular file is moved aside alone and the database beside it opened
 * as it is; one without its database is kept as "<companion>.orphan-<UTC>", and an empty
 * database file beside a log or journal that holds pages is damaged (the engine would drop the
 * log). Nothing is ever
 * emptied in place: when a move fails the driver does not open. The engine's own opens of the
 * file and its companions refuse anything but a regular file too (no link followed, no wait on
 * a FIFO), so something swapped in after the look is kept aside the same way.
 *
 * One connection serves every thread under one recursive mutex; a transaction holds the mutex
 * from its start to its end on the thread that opened it (nested starts count), like the
 * in-memory driver.
 */
#include <errno.h>
#include <fcntl.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <sqlite3.h>

#include <mutex>
#include <string>
#include <vector>

#include "sdk/core/zyr_clock.h"
#include "sdk/core/zyr_file_utils.h"
#include "sdk/core/zyr_log.h"
#include "sdk/net/global_db/zyr_global_db.h"
#include "sdk/net/global_db/zyr_global_db_driver.h"

#define LOG_TAG "db_driver"

namespace {

// Marks the file as this program's global database ("VGDB") and its layout version.
constexpr int c_app_id = 0x56474442;
constexpr int c_schema_version = 1;

enum stmt_id {
    ST_PUT,
    ST_DEL_KEY,
    ST_DEL_GROUP,
    ST_GET_KEY,
    ST_GET_KEY_LIVE,
    ST_ALL,
    ST_ALL_LIVE,
    ST_LAST,
    ST_LAST_LIVE,
    ST_BELOW,
    ST_AFTER,
    ST_AFTER_LIVE,
    ST_COUNT,
    ST_COUNT_LIVE,
    ST_GROUP_ANY,
    ST_GROUPS,
    ST_IS_KEY,
    ST_IS_HASH,
    ST_COUNT_
};

const char *const c_sql[ST_COUNT_] = {
    "INSERT OR REPLACE INTO records(grp, key, hash, flags, value, sign) VALUES(?1, ?2, ?3, ?4, ?5, ?6)",
    "DELETE FROM records WHERE grp = ?1 AND key = ?2",
    "DELETE FROM records WHERE grp = ?1",
    "SELECT key, hash, flags, value, sign FROM records WHERE grp = ?1 AND key = ?2",
    "SELECT key, hash, flags, value, sign FROM records WHERE grp = ?1 AND key = ?2 AND (flags & 1) = 0",
    "SELECT key, hash, flags, value, sign FROM records WHERE grp = ?1 ORDER BY hash, key LIMIT ?2",
    "SELECT key, hash, flags, value, sign FROM records WHERE grp = ?1 AND (flags & 1) = 0 ORDER BY hash, key LIMIT ?2",
    "SELECT key, hash, flags, value, sign FROM records WHERE grp = ?1 ORDER BY hash DESC, key DESC LIMIT 1",
    "SELECT key, hash, flags, value, sign FROM records WHERE grp = ?1 AND (flags & 1) = 0 "
    "ORDER BY hash DESC, key DESC LIMIT 1",
    "SELECT key, hash, flags, value, sign FROM records WHERE grp = ?1 AND hash < ?2 ORDER BY hash, key LIMIT ?3",
    "SELECT key, hash, flags, value, sign FROM records WHERE grp = ?1 AND hash > ?2 ORDER BY hash, key LIMIT ?3",
    "SELECT key, hash, flags, value, sign FROM records WHERE grp = ?1 AND hash > ?2 AND (flags & 1) = 0 "
    "ORDER BY hash, key LIMIT ?3",
    "SELECT count(*) FROM records WHERE grp = ?1 AND hash > ?2",
    "SELECT count(*) FROM records WHERE grp = ?1 AND hash > ?2 AND (flags & 1) = 0",
    "SELECT 1 FROM records WHERE grp = ?1 LIMIT 1",
    "SELECT DISTINCT grp FROM records ORDER BY grp",
    "SELECT 1 FROM records WHERE grp = ?1 AND key = ?2",
    "SELECT 1 FROM records WHERE grp = ?1 AND hash = ?2 LIMIT 1",
};

std::recursive_mutex s_lock;
sqlite3 *s_db = nullptr;
sqlite3_stmt *s_stmt[ST_COUNT_] = {};
std::string s_path;
int s_txn_depth = 0;
bool s_txn_failed = false;  // a write inside the open transaction failed: it ends rolled back

void s_log_db_error(const char *a_what, int a_rc) {
    log_it(ZYR_LOG_ERROR, "Global database \"%s\": %s failed: %s (%d)", s_path.c_str(), a_what,
           s_db ? sqlite3_errmsg(s_db) : sqlite3_errstr(a_rc), a_rc);
}

// A statement ready for new arguments; NULL when the database is closed.
sqlite3_stmt *s_st(stmt_id a_id) {
    sqlite3_stmt *l_st = s_db ? s_stmt[a_id] : nullptr;
    if (l_st) {
        sqlite3_reset(l_st);
        sqlite3_clear_bindings(l_st);
    }
    return l_st;
}

bool s_exec(const char *a_sql, const char *a_what) {
    char *l_err = nullptr;
    int l_rc = sqlite3_exec(s_db, a_sql, nullptr, nullptr, &l_err);
    if (l_rc != SQLITE_OK) {
        log_it(ZYR_LOG_ERROR, "Global database \"%s\": %s failed: %s (%d)", s_path.c_str(), a_what,
               l_err ? l_err : sqlite3_errstr(l_rc), l_rc);
        sqlite3_free(l_err);
        return false;
    }
    return true;
}

void s_hash_bytes(uint64_t a_ts, uint64_t a_crc, uint8_t a_out[16]) {
    for (int i = 0; i < 8; i++) {
        a_out[i] = (uint8_t)(a_ts >> (56 - 8 * i));
        a_out[8 + i] = (uint8_t)(a_crc >> (56 - 8 * i));
    }
}

uint64_t s_be64(const uint8_t *a_b) {
    uint64_t l_v = 0;
    for (int i = 0; i < 8; i++) l_v = (l_v << 8) | a_b[i];
    return l_v;
}

void s_bind_text(sqlite3_stmt *a_st, int a_n, const char *a_text) {
    sqlite3_bind_text(a_st, a_n, a_text, -1, SQLITE_STATIC);
}

void s_bind_hash(sqlite3_stmt *a_st, int a_n, const zyr_global_db_driver_hash_t &a_hash) {
    sqlite3_bind_blob(a_st, a_n, &a_hash, (int)sizeof(a_hash), SQLITE_TRANSIENT);
}

// The store object of the current row (columns key, hash, flags, value, sign). False when out of memory.
bool s_row_fill(sqlite3_stmt *a_st, const char *a_group, zyr_store_obj_t *a_obj) {
    const unsigned char *l_key = sqlite3_column_text(a_st, 0);
    const void *l_hash = sqlite3_column_blob(a_st, 1);
    if (sqlite3_column_bytes(a_st, 1) == 16 && l_hash) {
        a_obj->timestamp = s_be64((const uint8_t *)l_hash);
        a_obj->crc = s_be64((const uint8_t *)l_hash + 8);
    }
    a_obj->flags = (uint8_t)sqlite3_column_int(a_st, 2);
    a_obj->group = strdup(a_group);
    a_obj->key = strdup(l_key ? (const char *)l_key : "");
    bool l_ok = a_obj->group && a_obj->key;
    const void *l_value = sqlite3_column_blob(a_st, 3);
    int l_value_len = sqlite3_column_bytes(a_st, 3);
    if (l_ok && l_value && l_value_len > 0) {
        if ((a_obj->value = (uint8_t *)malloc((size_t)l_value_len))) {
            memcpy(a_obj->value, l_value, (size_t)l_value_len);
            a_obj->value_len = (size_t)l_value_len;
        } else {
            l_ok = false;
        }
    }
    const void *l_sign = sqlite3_column_blob(a_st, 4);
    int l_sign_len = sqlite3_column_bytes(a_st, 4);
    if (l_ok && l_sign && l_sign_len > 0) {
        if ((a_obj->sign = (zyr_sign_t *)malloc((size_t)l_sign_len)))
            memcpy(a_obj->sign, l_sign, (size_t)l_sign_len);
        else
            l_ok = false;
    }
    if (!l_ok) zyr_log_alloc_error();
    return l_ok;
}

// Runs a bound record query and gathers its rows (plus a blank end marker when asked), at
// most a_max rows (0: all). NULL and count 0 when nothing came or a step failed.
zyr_store_obj_t *s_collect(sqlite3_stmt *a_st, const char *a_group, size_t a_max, bool a_marker, size_t *a_count,
                           bool *a_failed = nullptr) {
    *a_count = 0;
    std::vector<zyr_store_obj_t> l_objs;
    int l_rc = SQLITE_DONE;
    bool l_ok = true;
    try {
        while ((!a_max || l_objs.size() < a_max) && (l_rc = sqlite3_step(a_st)) == SQLITE_ROW) {
            l_objs.push_back(zyr_store_obj_t{});
            if (!s_row_fill(a_st, a_group, &l_objs.back())) {
                l_ok = false;
                break;
            }
        }
        if (l_ok && (!a_max || l_objs.size() < a_max) && l_rc != SQLITE_DONE) {
            s_log_db_error("a read", l_rc);
            l_ok = false;
        }
        if (l_ok && a_marker) {
            l_objs.push_back(zyr_store_obj_t{});
            if (!(l_objs.back().group = strdup(a_group))) {
                zyr_log_alloc_error();
                l_ok = false;
            }
        }
    } catch (const std::bad_alloc &) {
        zyr_log_alloc_error();
        l_ok = false;
    }
    sqlite3_reset(a_st);
    if (a_failed) *a_failed = !l_ok;
    zyr_store_obj_t *l_ret = nullptr;
    if (l_ok && !l_objs.empty() && (l_ret = (zyr_store_obj_t *)calloc(l_objs.size(), sizeof(zyr_store_obj_t)))) {
        memcpy(l_ret, l_objs.data(), l_objs.size() * sizeof(zyr_store_obj_t));
        *a_count = l_objs.size();
        return l_ret;
    }
    if (l_ok && !l_objs.empty()) zyr_log_alloc_error();
    for (zyr_store_obj_t &o : l_objs) {
        free(o.group);
        free(o.key);
        free(o.value);
        free(o.sign);
    }
    return nullptr;
}

// 1 a row came, 0 none, -1 the step failed.
int s_step_exists(sqlite3_stmt *a_st) {
    int l_rc = sqlite3_step(a_st);
    int l_ret = l_rc == SQLITE_ROW ? 1 : l_rc == SQLITE_DONE ? 0 : -1;
    if (l_ret < 0) s_log_db_error("a look-up", l_rc);
    sqlite3_reset(a_st);
    return l_ret;
}

int s_fail_write(const char *a_what, int a_rc) {
    s_log_db_error(a_what, a_rc);
    if (s_txn_depth) s_txn_failed = true;
    return (a_rc & 0xff) == SQLITE_NOMEM ? ZYR_GLOBAL_DB_RC_MEMORY : ZYR_GLOBAL_DB_RC_ERROR;
}

int s_apply(zyr_store_obj_t *a_obj) {
    std::lock_guard<std::recursive_mutex> l_guard(s_lock);
    if (!s_db) return ZYR_GLOBAL_DB_RC_ERROR;
    // A transaction that could not begin, or already lost a write, takes no more: it ends rolled back.
    if (s_txn_depth && s_txn_failed) return ZYR_GLOBAL_DB_RC_ERROR;
    // The engine rolls a transaction back by itself when a statement in it fails in some ways
    // (out of memory, I/O error), a read as well as a write; the writes after that would each
    // be committed alone. The transaction is lost: it takes no more and ends as failed.
    if (s_txn_depth && sqlite3_get_autocommit(s_db)) {
        log_it(ZYR_LOG_ERROR, "Global database \"%s\": the open transaction was rolled back by the engine",
               s_path.c_str());
        s_txn_failed = true;
        return ZYR_GLOBAL_DB_RC_ERROR;
    }
    int l_rc;
    if (a_obj->flags & ZYR_GLOBAL_DB_RECORD_ERASE) {
        sqlite3_stmt *l_st = s_st(a_obj->key ? ST_DEL_KEY : ST_DEL_GROUP);
        s_bind_text(l_st, 1, a_obj->group);
        if (a_obj->key) s_bind_text(l_st, 2, a_obj->key);
        l_rc = sqlite3_step(l_st);
        sqlite3_reset(l_st);
        if (l_rc != SQLITE_DONE) return s_fail_write("an erase", l_rc);
        return sqlite3_changes(s_db) ? 0 : 1;
    }
    if (!a_obj->key) return -1;
    uint8_t l_hash[16];
    s_hash_bytes(a_obj->timestamp, a_obj->crc, l_hash);
    sqlite3_stmt *l_st = s_st(ST_PUT);
    // A field the engine refuses (longer than its length limit) would be written as NULL:
    // every bind is checked, and such a record is not written at all.
    l_rc = sqlite3_bind_text(l_st, 1, a_obj->group, -1, SQLITE_STATIC);
    if (l_rc == SQLITE_OK) l_rc = sqlite3_bind_text(l_st, 2, a_obj->key, -1, SQLITE_STATIC);
    if (l_rc == SQLITE_OK) l_rc = sqlite3_bind_blob(l_st, 3, l_hash, sizeof(l_hash), SQLITE_TRANSIENT);
    if (l_rc == SQLITE_OK) l_rc = sqlite3_bind_int(l_st, 4, a_obj->flags & (uint8_t)~ZYR_GLOBAL_DB_RECORD_NEW);
    if (l_rc == SQLITE_OK && a_obj->value && a_obj->value_len)
        l_rc = a_obj->value_len > (size_t)INT32_MAX
                   ? SQLITE_TOOBIG
                   : sqlite3_bind_blob(l_st, 5, a_obj->value, (int)a_obj->value_len, SQLITE_STATIC);
    if (l_rc == SQLITE_OK && a_obj->sign)
        l_rc = sqlite3_bind_blob(l_st, 6, a_obj->sign, (int)zyr_sign_get_size(a_obj->sign), SQLITE_STATIC);
    if (l_rc != SQLITE_OK) {
        sqlite3_clear_bindings(l_st);
        return s_fail_write("a write of a record too large for the file", l_rc);
    }
    l_rc = sqlite3_step(l_st);
    sqlite3_reset(l_st);
    sqlite3_clear_bindings(l_st);
    if (l_rc != SQLITE_DONE) return s_fail_write("a write", l_rc);
    return 0;
}

zyr_store_obj_t *s_read(const char *a_group, const char *a_key, size_t *a_count, bool a_with_deleted) {
    size_t l_limit = *a_count;
    *a_count = 0;
    if (!a_group) return nullptr;
    std::lock_guard<std::recursive_mutex> l_guard(s_lock);
    sqlite3_stmt *l_st = s_st(a_key ? (a_with_deleted ? ST_GET_KEY : ST_GET_KEY_LIVE)
                                    : (a_with_deleted ? ST_ALL : ST_ALL_LIVE));
    if (!l_st) return nullptr;
    s_bind_text(l_st, 1, a_group);
    if (a_key)
        s_bind_text(l_st, 2, a_key);
    else
        sqlite3_bind_int64(l_st, 2, l_limit ? (sqlite3_int64)l_limit : -1);
    return s_collect(l_st, a_group, a_key ? 1 : 0, false, a_count);
}

zyr_store_obj_t *s_read_last(const char *a_group, bool a_with_deleted) {
    if (!a_group) return nullptr;
    std::lock_guard<std::recursive_mutex> l_guard(s_lock);
    sqlite3_stmt *l_st = s_st(a_with_deleted ? ST_LAST : ST_LAST_LIVE);
    if (!l_st) return nullptr;
    s_bind_text(l_st, 1, a_group);
    size_t l_n = 0;
    return s_collect(l_st, a_group, 1, false, &l_n);
}

zyr_store_obj_t *s_read_below(const char *a_group, uint64_t a_limit, size_t *a_count) {
    size_t l_max = *a_count;
    *a_count = 0;
    if (!a_group) return nullptr;
    std::lock_guard<std::recursive_mutex> l_guard(s_lock);
    sqlite3_stmt *l_st = s_st(ST_BELOW);
    if (!l_st) return nullptr;
    // A timestamp below the limit is a hash below the limit followed by a zero CRC.
    uint8_t l_bound[16];
    s_hash_bytes(a_limit, 0, l_bound);
    s_bind_text(l_st, 1, a_group);
    sqlite3_bind_blob(l_st, 2, l_bound, sizeof(l_bound), SQLITE_TRANSIENT);
    sqlite3_bind_int64(l_st, 3, l_max ? (sqlite3_int64)l_max : -1);
    return s_collect(l_st, a_group, 0, false, a_count);
}

zyr_store_obj_t *s_read_cond(const char *a_group, zyr_global_db_driver_hash_t a_hash, size_t *a_count,
                             bool a_with_deleted) {
    size_t l_max = *a_count;
    *a_count = 0;
    if (!a_group) return nullptr;
    std::lock_guard<std::recursive_mutex> l_guard(s_lock);
    sqlite3_stmt *l_st = s_st(a_with_deleted ? ST_AFTER : ST_AFTER_LIVE);
    if (!l_st) return nullptr;
    s_bind_text(l_st, 1, a_group);
    s_bind_hash(l_st, 2, a_hash);
    // One row more than asked tells whether the group goes on after the page; a page larger
    // than any table can be is the whole group.
    const bool l_whole = !l_max || l_max >= (size_t)INT64_MAX;
    if (l_whole) l_max = 0;
    sqlite3_bind_int64(l_st, 3, l_whole ? -1 : (sqlite3_int64)l_max + 1);
    size_t l_n = 0;
    bool l_failed = false;
    zyr_store_obj_t *l_objs = s_collect(l_st, a_group, 0, false, &l_n, &l_failed);
    if (l_failed) return nullptr;
    bool l_more = l_max && l_n > l_max;
    if (l_more) {
        free(l_objs[l_max].group);
        free(l_objs[l_max].key);
        free(l_objs[l_max].value);
        free(l_objs[l_max].sign);
        *a_count = l_max;
        return l_objs;
    }
    if (!l_n) {
        // A group that holds no record at all gives nothing; one whose records all lie
        // before the cursor (or are deleted) gives the end marker alone.
        sqlite3_stmt *l_any = s_st(ST_GROUP_ANY);
        s_bind_text(l_any, 1, a_group);
        if (s_step_exists(l_any) != 1) return nullptr;
    }
    zyr_store_obj_t *l_ret = (zyr_store_obj_t *)realloc(l_objs, (l_n + 1) * sizeof(zyr_store_obj_t));
    if (!l_ret) {
        zyr_log_alloc_error();
        zyr_store_obj_free(l_objs, l_n);
        return nullptr;
    }
    l_ret[l_n] = zyr_store_obj_t{};
    if (!(l_ret[l_n].group = strdup(a_group))) {
        zyr_log_alloc_error();
        zyr_store_obj_free(l_ret, l_n + 1);
        return nullptr;
    }
    *a_count = l_n + 1;
    return l_ret;
}

size_t s_count(const char *a_group, zyr_global_db_driver_hash_t a_hash, bool a_with_deleted) {
    if (!a_group) return 0;
    std::lock_guard<std::recursive_mutex> l_guard(s_lock);
    sqlite3_stmt *l_st = s_st(a_with_deleted ? ST_COUNT : ST_COUNT_LIVE);
    if (!l_st) return 0;
    s_bind_text(l_st, 1, a_group);
    s_bind_hash(l_st, 2, a_hash);
    size_t l_n = 0;
    int l_rc = sqlite3_step(l_st);
    if (l_rc == SQLITE_ROW)
        l_n = (size_t)sqlite3_column_int64(l_st, 0);
    else
        s_log_db_error("a count", l_rc);
    sqlite3_reset(l_st);
    return l_n;
}

zyr_list_t *s_groups_by_mask(const char *a_mask) {
    std::lock_guard<std::recursive_mutex> l_guard(s_lock);
    sqlite3_stmt *l_st = s_st(ST_GROUPS);
    if (!l_st) return nullptr;
    zyr_list_t *l_ret = nullptr;
    int l_rc;
    while ((l_rc = sqlite3_step(l_st)) == SQLITE_ROW) {
        const char *l_group = (const char *)sqlite3_column_text(l_st, 0);
        if (l_group && zyr_global_db_group_match_mask(l_group, a_mask)) {
            char *l_copy = strdup(l_group);
            if (!l_copy) {
                zyr_log_alloc_error();
                break;
            }
            l_ret = zyr_list_append(l_ret, l_copy);
        }
    }
    if (l_rc != SQLITE_ROW && l_rc != SQLITE_DONE) s_log_db_error("a group listing", l_rc);
    sqlite3_reset(l_st);
    return l_ret;
}

bool s_is_obj(const char *a_group, const char *a_key) {
    std::lock_guard<std::recursive_mutex> l_guard(s_lock);
    sqlite3_stmt *l_st = s_st(ST_IS_KEY);
    if (!l_st) return false;
    s_bind_text(l_st, 1, a_group);
    s_bind_text(l_st, 2, a_key);
    return s_step_exists(l_st) == 1;
}

bool s_is_hash(const char *a_group, zyr_global_db_driver_hash_t a_hash) {
    std::lock_guard<std::recursive_mutex> l_guard(s_lock);
    sqlite3_stmt *l_st = s_st(ST_IS_HASH);
    if (!l_st) return false;
    s_bind_text(l_st, 1, a_group);
    s_bind_hash(l_st, 2, a_hash);
    return s_step_exists(l_st) == 1;
}

int s_txn_start(void) {
    s_lock.lock();
    if (s_txn_depth++) return 0;
    s_txn_failed = false;
    if (!s_db || !s_exec("BEGIN IMMEDIATE", "a transaction start")) {
        // Nothing is open: the writes that follow are refused, and the end reports the failed
        // start.
        s_txn_failed = true;
        return ZYR_GLOBAL_DB_RC_ERROR;
    }
    return 0;
}

int s_txn_end(bool a_commit) {
    if (!s_lock.try_lock()) return -1;  // not this thread's transaction
    bool l_open = s_txn_depth > 0;
    int l_ret = l_open ? 0 : -1;
    if (l_open && !--s_txn_depth && s_db) {
        bool l_begun = sqlite3_get_autocommit(s_db) == 0;
        if (a_commit && !s_txn_failed && l_begun) {
            if (!s_exec("COMMIT", "a transaction commit")) {
                if (!sqlite3_get_autocommit(s_db)) s_exec("ROLLBACK", "a roll-back after a failed commit");
                l_ret = ZYR_GLOBAL_DB_RC_ERROR;
            }
        } else {
            if (l_begun) s_exec("ROLLBACK", "a transaction roll-back");
            if (a_commit) l_ret = ZYR_GLOBAL_DB_RC_ERROR;  // asked to commit what could not be kept
        }
        s_txn_failed = false;
    }
    s_lock.unlock();
    if (l_open) s_lock.unlock();  // the hold taken by the matching start
    return l_ret;
}

int s_flush(void) {
    std::lock_guard<std::recursive_mutex> l_guard(s_lock);
    if (!s_db) return ZYR_GLOBAL_DB_RC_ERROR;
    if (s_txn_depth) return 0;  // the open transaction is synced when it commits
    int l_log = 0, l_done = 0;
    int l_rc = sqlite3_wal_checkpoint_v2(s_db, nullptr, SQLITE_CHECKPOINT_FULL, &l_log, &l_done);
    if (l_rc != SQLITE_OK) {
        s_log_db_error("a checkpoint", l_rc);
        return ZYR_GLOBAL_DB_RC_ERROR;
    }
    return 0;
}

void s_close_db() {
    for (sqlite3_stmt *&l_st : s_stmt) {
        if (l_st) sqlite3_finalize(l_st);
        l_st = nullptr;
    }
    if (s_db) {
        int l_rc = sqlite3_close(s_db);
        if (l_rc != SQLITE_OK)
            log_it(ZYR_LOG_ERROR, "Global database \"%s\": close failed (%d)", s_path.c_str(), l_rc);
    }
    s_db = nullptr;
}

// ---- opening ----

std::string s_stamp() {
    char l_stamp[32];
    time_t l_now = (time_t)zyr_clock_wall_s();
    struct tm l_tm;
    gmtime_r(&l_now, &l_tm);
    strftime(l_stamp, sizeof(l_stamp), "%Y%m%d-%H%M%S", &l_tm);
    return l_stamp;
}

// The files the engine keeps beside the database, under its name and these endings.
const char *const c_sides[] = {"-wal", "-shm", "-journal"};

// Moves the file at the path (and its companions, c_sides) to "<path>.<why>-<UTC>[-n]", never
// over another file; a_then says what follows for the database (a new one, or the one beside a
// companion kept aside opened as it is). True when the path is free afterwards.
bool s_move_aside(const std::string &a_path, const char *a_why, const char *a_told,
                  const char *a_then = "a new database is started") {
    struct stat l_st;
    std::string l_base = a_path + "." + a_why + "-" + s_stamp();
    std::string l_kept = l_base;
    auto l_taken = [&l_st](const std::string &a_name) {
        if (!lstat(a_name.c_str(), &l_st)) return true;
        for (const char *l_side : c_sides)
            if (!lstat((a_name + l_side).c_str(), &l_st)) return true;
        return false;
    };
    for (int i = 1; l_taken(l_kept); i++) l_kept = l_base + "-" + std::to_string(i);
    if (rename(a_path.c_str(), l_kept.c_str()) != 0) {
        int e = errno;
        log_it(ZYR_LOG_ERROR, "Global database \"%s\" %s, and it can't be moved aside to \"%s\" (errno %d); not opened",
               a_path.c_str(), a_told, l_kept.c_str(), e);
        return false;
    }
    log_it(ZYR_LOG_WARNING, "Global database \"%s\" %s; it is kept as \"%s\" and %s", a_path.c_str(), a_told,
           l_kept.c_str(), a_then);
    for (const char *l_side : c_sides) {
        std::string l_from = a_path + l_side;
        if (lstat(l_from.c_str(), &l_st) != 0) continue;
        std::string l_to = l_kept + l_side;
        if (rename(l_from.c_str(), l_to.c_str()) != 0) {
            int e = errno;
            log_it(ZYR_LOG_ERROR, "Global database \"%s\": its \"%s\" can't be moved beside the kept copy (errno %d); "
                   "not opened", a_path.c_str(), l_from.c_str(), e);
            return false;
        }
        log_it(ZYR_LOG_WARNING, "Global database \"%s\": \"%s\" is kept as \"%s\"", a_path.c_str(), l_from.c_str(),
               l_to.c_str());
    }
    return true;
}

// True when the log file starts with a log's header (its magic number, either byte order of
// its checksums) or cannot be read here (the engine's own open then judges it).
bool s_log_header_ok(const std::string &a_file) {
    const int l_fd = zyr_file_open_regular(a_file.c_str(), O_NOFOLLOW);
    if (l_fd < 0) return true;
    uint8_t l_head[32];
    const size_t l_n = zyr_fd_read_full(l_fd, l_head, sizeof(l_head));
    close(l_fd);
    if (l_n < sizeof(l_head)) return false;
    const uint32_t l_magic = (uint32_t)l_head[0] << 24 | (uint32_t)l_head[1] << 16 | (uint32_t)l_head[2] << 8 | l_head[3];
    return l_magic == 0x377f0682u || l_magic == 0x377f0683u;
}

// What stands at the path and its companions, before SQLite opens anything there: anything
// but a regular file is moved aside (opening a FIFO could wait for ever). True when the path
// may be opened.
bool s_check_files(const std::string &a_path) {
    bool l_main = true;
    for (const char *l_side : {"", c_sides[0], c_sides[1], c_sides[2]}) {
        std::string l_file = a_path + l_side;
        struct stat l_st;
        if (lstat(l_file.c_str(), &l_st) != 0) {
            if (errno == ENOENT) {
                if (!*l_side) l_main = false;
                continue;
            }
            int e = errno;
            log_it(ZYR_LOG_ERROR, "Global database \"%s\" can't be looked at (errno %d); not opened", l_file.c_str(), e);
            return false;
        }
        if (S_ISREG(l_st.st_mode)) {
            // A log or journal without its database would be dropped by the engine when it makes
            // the new file.
            if (!l_main && *l_side && !s_move_aside(l_file, "orphan", "has no database beside it"))
                return false;
            // So would a log or journal beside a database file of no bytes at all (the engine takes
            // such a file for a new database): the file lost what it held, and the records of its
            // log are kept with it. An empty file alone (a first start ended at once) is told.
            if (!*l_side && l_st.st_size == 0) {
                bool l_held = false;
                for (const char *l_companion : {"-wal", "-journal"}) {
                    struct stat l_cst;
                    l_held = l_held || (lstat((a_path + l_companion).c_str(), &l_cst) == 0 &&
                                        S_ISREG(l_cst.st_mode) && l_cst.st_size > 0);
                }
                if (l_held && !s_move_aside(a_path, "damaged", "is empty beside a log or journal that holds pages"))
                    return false;
                if (!l_held)
                    log_it(ZYR_LOG_WARNING, "Global database \"%s\" is an empty file; a new database is made in it",
                           a_path.c_str());
            }
            // A log whose header is not a log's: the engine would read none of its pages and write
            // over it. It is kept aside, and the database beside it opened as it is.
            if (l_main && !strcmp(l_side, "-wal") && l_st.st_size > 0 && !s_log_header_ok(l_file) &&
                !s_move_aside(l_file, "damaged", "is not a log the engine can read (its header is damaged)",
                              "the database beside it is opened as it is"))
                return false;
            continue;
        }
        const char *l_what = S_ISLNK(l_st.st_mode)    ? "is a symbolic link, not a file"
                             : S_ISDIR(l_st.st_mode)  ? "is a folder, not a file"
                             : S_ISFIFO(l_st.st_mode) ? "is a FIFO, not a file"
                                                      : "is not a regular file";
        if (!*l_side) {
            if (!s_move_aside(a_path, "not-a-file", l_what)) return false;
        } else if (!s_move_aside(l_file, "not-a-file", l_what,
                                 l_main ? "the database beside it is opened as it is" : "a new database is started")) {
            return false;
        }
    }
    return true;
}

enum open_result { OPEN_OK, OPEN_DAMAGED, OPEN_FOREIGN, OPEN_NOT_A_FILE, OPEN_FAILED };

bool s_is_damage(int a_rc) {
    a_rc &= 0xff;
    return a_rc == SQLITE_NOTADB || a_rc == SQLITE_CORRUPT;
}

int s_pragma_int(const char *a_sql, int *a_out) {
    sqlite3_stmt *l_st = nullptr;
    int l_rc = sqlite3_prepare_v2(s_db, a_sql, -1, &l_st, nullptr);
    if (l_rc == SQLITE_OK) {
        l_rc = sqlite3_step(l_st);
        if (l_rc == SQLITE_ROW) {
            *a_out = sqlite3_column_int(l_st, 0);
            l_rc = SQLITE_OK;
        }
    }
    sqlite3_finalize(l_st);
    return l_rc;
}

void (*s_before_open)(const char *) = nullptr;  // test seam

// ---- the engine's own opens of the database and its companions ----
//
// The look at the path (s_check_files) and the engine's open are two steps; what stands at the
// path may change between them. Every open the engine makes of the database file or a companion
// ("-wal", "-shm", "-journal") is therefore made here: without following a symbolic link,
// without waiting (a FIFO would block a read-only open for ever), and handed to the engine only
// when the opened file is a regular file. A refusal is noted, so that the open is answered as
// "not a file" and the look runs again. Other opens go through unchanged.

sqlite3_syscall_ptr s_sys_open = nullptr;  // the engine's own open()
char s_guard_name[256] = "";               // the database file's name (no folder)
bool s_refused = false;                    // an open was refused since the flag was cleared

bool s_is_guarded(const char *a_path) {
    const char *l_slash = strrchr(a_path, '/');
    const char *l_name = l_slash ? l_slash + 1 : a_path;
    const size_t l_len = strlen(s_guard_name);
    if (!l_len || strncmp(l_name, s_guard_name, l_len) != 0) return false;
    const char *l_rest = l_name + l_len;
    return !*l_rest || !strcmp(l_rest, "-wal") || !strcmp(l_rest, "-shm") || !strcmp(l_rest, "-journal");
}

int s_checked_open(const char *a_path, int a_flags, int a_mode) {
    auto l_open = (int (*)(const char *, int, int))s_sys_open;
    if (!a_path || !s_is_guarded(a_path)) return l_open(a_path, a_flags, a_mode);
    int l_fd = l_open(a_path, a_flags | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC, a_mode);
    if (l_fd < 0) {
        if (errno == ELOOP || errno == EISDIR || errno == ENXIO) s_refused = true;
        return l_fd;
    }
    struct stat l_st;
    if (fstat(l_fd, &l_st) != 0 || !S_ISREG(l_st.st_mode)) {
        close(l_fd);
        s_refused = true;
        errno = EISDIR;  // not retried read-only by the engine
        return -1;
    }
    if (!(a_flags & O_NONBLOCK)) {
        int l_fl = fcntl(l_fd, F_GETFL);
        if (l_fl == -1 || fcntl(l_fd, F_SETFL, l_fl & ~O_NONBLOCK) == -1) {
            close(l_fd);
            return -1;
        }
    }
    return l_fd;
}

// Routes the engine's opens through s_checked_open for the database at a_path. False when
// the engine does not let its open be replaced (then the database is not opened).
bool s_guard_opens(const std::string &a_path) {
    const size_t l_slash = a_path.rfind('/');
    const std::string l_name = l_slash == std::string::npos ? a_path : a_path.substr(l_slash + 1);
    if (l_name.empty() || l_name.size() >= sizeof(s_guard_name)) return false;
    snprintf(s_guard_name, sizeof(s_guard_name), "%s", l_name.c_str());
    if (s_sys_open) return true;
    sqlite3_vfs *l_vfs = sqlite3_vfs_find(nullptr);
    if (!l_vfs || l_vfs->iVersion < 3 || !l_vfs->xGetSystemCall || !l_vfs->xSetSystemCall) return false;
    sqlite3_syscall_ptr l_orig = l_vfs->xGetSystemCall(l_vfs, "open");
    if (!l_orig || l_vfs->xSetSystemCall(l_vfs, "open", (sqlite3_syscall_ptr)s_checked_open) != SQLITE_OK)
        return false;
    s_sys_open = l_orig;
    return true;
}

// Opens the file, sets it up and checks it; on anything but OPEN_OK the connection is closed.
open_result s_open_once(std::string *a_why) {
    if (s_before_open) s_before_open(s_path.c_str());
    s_refused = false;
    int l_rc = sqlite3_open_v2(s_path.c_str(), &s_db,
                               SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOFOLLOW | SQLITE_OPEN_FULLMUTEX |
                                   SQLITE_OPEN_EXRESCODE,
                               nullptr);
    auto l_fail = [&](const char *a_what, int a_code) {
        if (s_refused || a_code == SQLITE_CANTOPEN_SYMLINK) {
            *a_why = "is no regular file at the open";
            s_close_db();
            return OPEN_NOT_A_FILE;  // swapped in after the look
        }
        if (s_is_damage(a_code)) {
            *a_why = std::string("is damaged (") + sqlite3_errstr(a_code) + ")";
            s_close_db();
            return OPEN_DAMAGED;
        }
        if ((a_code & 0xff) == SQLITE_BUSY || (a_code & 0xff) == SQLITE_LOCKED)
            log_it(ZYR_LOG_ERROR, "Global database \"%s\" is held by another process (another node over the same "
                   "database folder?); not opened", s_path.c_str());
        else
            s_log_db_error(a_what, a_code);
        s_close_db();
        return OPEN_FAILED;
    };
    if (l_rc != SQLITE_OK) return l_fail("opening", l_rc);
    sqlite3_extended_result_codes(s_db, 1);
    sqlite3_busy_timeout(s_db, 1000);
    char *l_err = nullptr;
    // The mode is read back: a file another process holds gives "busy", not a damaged file.
    l_rc = sqlite3_exec(s_db, "PRAGMA locking_mode=EXCLUSIVE; PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL;",
                        nullptr, nullptr, &l_err);
    sqlite3_free(l_err);
    if (l_rc != SQLITE_OK) return l_fail("setting the journal mode", l_rc);
    // The check reads every page: a file cut short or overwritten in part shows here.
    sqlite3_stmt *l_st = nullptr;
    l_rc = sqlite3_prepare_v2(s_db, "PRAGMA quick_check", -1, &l_st, nullptr);
    std::string l_check;
    while (l_st && (l_rc = sqlite3_step(l_st)) == SQLITE_ROW) {
        const char *l_line = (const char *)sqlite3_column_text(l_st, 0);
        if (l_check.size() < 200) l_check += std::string(l_check.empty() ? "" : "; ") + (l_line ? l_line : "");
    }
    sqlite3_finalize(l_st);
    if (l_rc != SQLITE_DONE && l_rc != SQLITE_OK) return l_fail("the check at open", l_rc);
    if (l_check != "ok") {
        *a_why = "fails the check at open (" + l_check + ")";
        s_close_db();
        return OPEN_DAMAGED;
    }
    int l_app = 0, l_version = 0, l_tables = 0;
    if ((l_rc = s_pragma_int("PRAGMA application_id", &l_app)) != SQLITE_OK ||
        (l_rc = s_pragma_int("PRAGMA user_version", &l_version)) != SQLITE_OK ||
        (l_rc = s_pragma_int("SELECT count(*) FROM sqlite_master", &l_tables)) != SQLITE_OK)
        return l_fail("reading the layout", l_rc);
    if (l_app == 0 && l_tables == 0) {
        const std::string l_make =
            "BEGIN;"
            "CREATE TABLE records(grp TEXT NOT NULL, key TEXT NOT NULL, hash BLOB NOT NULL, flags INTEGER NOT NULL,"
            " value BLOB, sign BLOB, PRIMARY KEY(grp, key)) WITHOUT ROWID;"
            "CREATE INDEX records_by_hash ON records(grp, hash);"
            "PRAGMA application_id=" + std::to_string(c_app_id) + ";"
            "PRAGMA user_version=" + std::to_string(c_schema_version) + ";"
            "COMMIT;";
        if (!s_exec(l_make.c_str(), "making the tables")) {
            s_close_db();
            return OPEN_FAILED;
        }
        log_it(ZYR_LOG_NOTICE, "Global database \"%s\" is made", s_path.c_str());
    } else if (l_app != c_app_id) {
        *a_why = "is not a global database of this program";
        s_close_db();
        return OPEN_FOREIGN;
    } else if (l_version != c_schema_version) {
        log_it(ZYR_LOG_ERROR, "Global database \"%s\" has layout version %d, this program reads %d; not opened",
               s_path.c_str(), l_version, c_schema_version);
        s_close_db();
        return OPEN_FAILED;
    }
    for (int i = 0; i < ST_COUNT_; i++)
        if ((l_rc = sqlite3_prepare_v3(s_db, c_sql[i], -1, SQLITE_PREPARE_PERSISTENT, &s_stmt[i], nullptr)) !=
            SQLITE_OK)
            return l_fail("preparing a statement", l_rc);
    return OPEN_OK;
}

}  // namespace

extern "C" int zyr_global_db_driver_sqlite_init(const char *a_path, zyr_global_db_driver_callbacks_t *a_callbacks) {
    if (!a_path || !*a_path || !a_callbacks) return -1;
    std::lock_guard<std::recursive_mutex> l_guard(s_lock);
    s_close_db();
    s_txn_depth = 0;
    s_path = a_path;
    char *l_dir = zyr_path_get_dirname(a_path);
    int l_mk = l_dir ? zyr_mkdir_with_parents(l_dir) : -1;
    if (l_mk != 0) {
        int e = errno;
        log_it(ZYR_LOG_ERROR, "Global database \"%s\": its folder \"%s\" can't be made (errno %d)", a_path,
               l_dir ? l_dir : "", e);
        free(l_dir);
        return -2;
    }
    free(l_dir);
    if (!s_guard_opens(s_path)) {
        log_it(ZYR_LOG_ERROR, "Global database \"%s\": the engine's file opens can't be checked; not opened", a_path);
        return -2;
    }
    // A file found damaged is moved aside once and a new one made in its place; something that
    // was no regular file at the open (swapped in after the look) is kept aside by the next look.
    for (int l_try = 0;; l_try++) {
        if (!s_check_files(s_path)) return -2;
        std::string l_why;
        open_result l_res = s_open_once(&l_why);
        if (l_res == OPEN_OK) break;
        if (l_res == OPEN_FAILED || l_try == 2) {
            if (l_res != OPEN_FAILED)
                log_it(ZYR_LOG_ERROR, "Global database \"%s\" made anew %s; not opened", a_path, l_why.c_str());
            return -2;
        }
        if (l_res == OPEN_NOT_A_FILE) continue;
        if (!s_move_aside(s_path, l_res == OPEN_FOREIGN ? "foreign" : "damaged", l_why.c_str())) return -2;
    }
    *a_callbacks = {};
    a_callbacks->apply_store_obj = s_apply;
    a_callbacks->read_store_obj = s_read;
    a_callbacks->read_last_store_obj = s_read_last;
    a_callbacks->read_obj_below_timestamp = s_read_below;
    a_callbacks->read_cond_store = s_read_cond;
    a_callbacks->read_count_store = s_count;
    a_callbacks->get_groups_by_mask = s_groups_by_mask;
    a_callbacks->is_obj = s_is_obj;
    a_callbacks->is_hash = s_is_hash;
    a_callbacks->transaction_start = s_txn_start;
    a_callbacks->transaction_end = s_txn_end;
    a_callbacks->flush = s_flush;
    return 0;
}

extern "C" void zyr_global_db_driver_sqlite_before_open_for_test(void (*a_fn)(const char *a_path)) {
    s_before_open = a_fn;
}

extern "C" void zyr_global_db_driver_sqlite_deinit(void) {
    std::lock_guard<std::recursive_mutex> l_guard(s_lock);
    s_close_db();
    s_txn_depth = 0;
}
