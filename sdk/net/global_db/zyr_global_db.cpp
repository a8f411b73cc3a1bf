/*
 * Global database API over the default instance: synchronous calls, the apply routine every
 * write goes through, and helpers (mask matching, printable check). The asynchronous calls are
 * in zyr_global_db_async.cpp. Without a default instance every call writes its sanity warning
 * and returns its failure value; nothing else happens.
 */
#include "sdk/net/global_db/zyr_global_db.h"
#include "sdk/net/global_db/zyr_global_db_internal.h"

#include <stdlib.h>
#include <string.h>
#include <time.h>

#include <string>

#include "sdk/core/zyr_clock.h"
#include "sdk/core/zyr_log.h"
#include "sdk/core/zyr_time.h"
#include "sdk/net/zyr_stream.h"

#define LOG_TAG "zyr_global_db"

// Non-zero turns on the log lines for refused, duplicate and corrected records in the apply path.
// Return codes are the same either way.
int g_zyr_global_db_debug_more = 0;

namespace {

// Not owned through this pointer: setting another default leaves the former instance alive, and
// deleting the default instance clears it.
zyr_global_db_instance_t *s_dbi_default = nullptr;

// Wall-clock time rather than a monotonic count, because these stamps are compared with those of
// records made on other nodes.
uint64_t s_now_ns() { return zyr_clock_wall_ns(); }

std::string s_ts_str(uint64_t a_ns) {
    char l_buf[64] = "";
    zyr_nanotime_to_str_rfc822(l_buf, sizeof(l_buf), a_ns);
    return l_buf;
}

const char *s_role_str(int a_role) {
    switch (a_role) {
    case ZYR_GDB_ROLE_NOBODY: return "NOBODY";
    case ZYR_GDB_ROLE_GUEST: return "GUEST";
    case ZYR_GDB_ROLE_USER: return "USER";
    case ZYR_GDB_ROLE_ROOT: return "ROOT";
    default: return "UNKNOWN";
    }
}

// Reads exactly one record of a key; more than one is logged at the given level and the first used.
zyr_store_obj_t *s_read_one(const char *a_group, const char *a_key, bool a_with_deleted, zyr_log_level a_level) {
    // A null result passes straight through, so callers see null both for a missing key and for a
    // record that can't be read.
    size_t l_count = 0;
    zyr_store_obj_t *l_objs = zyr_global_db_driver_read(a_group, a_key, &l_count, a_with_deleted);
    if (l_objs && l_count > 1) {
        if (g_zyr_log_level <= a_level)
            _log_it_tag(a_level, LOG_TAG, "Get more than one global DB object by one key is unexpected");
        // The copy has to be made before the array is freed. The caller then owns exactly one
        // record and can free it with a count of 1, whichever branch was taken.
        zyr_store_obj_t *l_first = zyr_store_obj_copy(l_objs, 1);
        zyr_store_obj_free(l_objs, l_count);
        return l_first;
    }
    return l_objs;
}

// Hands the record's value (and key, when asked) to the caller and frees the rest.
uint8_t *s_take_value(zyr_store_obj_t *a_obj, char **a_key, size_t *a_value_len, bool *a_is_pinned, uint64_t *a_ts) {
    // With no record the output arguments are left untouched, so callers should set them
    // beforehand or test the result first.
    if (!a_obj) return nullptr;
    uint8_t *l_value = a_obj->value;
    if (a_key) {
        *a_key = a_obj->key;
        // Clearing the pointer moves ownership: zyr_store_obj_free below would otherwise release
        // the key the caller has just received. The value is handled the same way.
        a_obj->key = nullptr;
    }
    if (a_value_len) *a_value_len = a_obj->value_len;
    if (a_is_pinned) *a_is_pinned = a_obj->flags & ZYR_GLOBAL_DB_RECORD_PINNED;
    if (a_ts) *a_ts = a_obj->timestamp;
    a_obj->value = nullptr;
    zyr_store_obj_free(a_obj, 1);
    return l_value;
}

}  // namespace

uint64_t zyr_global_db_now_ns_internal() { return s_now_ns(); }

// ---- instance ----

extern "C" zyr_global_db_instance_t *zyr_global_db_instance_new(uint64_t a_ttl_limit, zyr_enc_key_t *a_signing_key,
                                                                uint32_t a_sync_idle_time) {
    // The zeroed lists matter: zyr_global_db_instance_delete walks clusters, white_list and
    // black_list, and an instance that never got any must look empty to it. The signing key is
    // kept as a bare pointer and isn't freed on deletion.
    zyr_global_db_instance_t *l_dbi = (zyr_global_db_instance_t *)calloc(1, sizeof(zyr_global_db_instance_t));
    if (!l_dbi) {
        zyr_log_alloc_error();
        return nullptr;
    }
    l_dbi->ttl_limit = a_ttl_limit;
    l_dbi->signing_key = a_signing_key;
    l_dbi->sync_idle_time = a_sync_idle_time;
    return l_dbi;
}

extern "C" void zyr_global_db_instance_delete(zyr_global_db_instance_t *a_dbi) {
    if (!a_dbi) return;
    // The default is dropped before anything is torn down, so calls that start by testing
    // s_dbi_default fail from here on instead of picking up an instance that is being freed.
    if (s_dbi_default == a_dbi) {
        s_dbi_default = nullptr;
        zyr_global_db_hot_list_install_internal(false);
    }
    while (a_dbi->clusters) zyr_global_db_cluster_delete(a_dbi->clusters);
    zyr_list_free_full(a_dbi->white_list, free);
    zyr_list_free_full(a_dbi->black_list, free);
    free(a_dbi);
}

// Passing null is valid: it leaves the API without a default and uninstalls the hot list. The
// previous default is not freed here.
extern "C" void zyr_global_db_instance_set_default(zyr_global_db_instance_t *a_dbi) {
    s_dbi_default = a_dbi;
    // The link manager's hot list lives in the default instance's local groups.
    zyr_global_db_hot_list_install_internal(a_dbi != nullptr);
}
extern "C" zyr_global_db_instance_t *zyr_global_db_instance_get_default(void) { return s_dbi_default; }

// ---- helpers ----

extern "C" bool zyr_global_db_group_match_mask(const char *a_group, const char *a_mask) {
    zyr_return_val_if_fail(a_group && a_mask && *a_group && *a_mask, false);
    // Only the first star is a wildcard. The text before it is compared character by character,
    // and the text after it is searched for anywhere in the rest of the group, with any further
    // star taken literally. With "*pinned" the fixed part is empty, so "local.pinned" matches
    // because strstr finds "pinned" in it.
    const char *l_star = strchr(a_mask, '*');
    size_t l_fixed = l_star ? (size_t)(l_star - a_mask) : strlen(a_mask);
    size_t i = 0;
    for (; a_group[i] && i < l_fixed; i++)
        if (a_group[i] != a_mask[i]) return false;
    if (!l_star || i < l_fixed || !l_star[1]) return true;
    return strstr(a_group + i, l_star + 1) != nullptr;
}

// Accepts every byte from 0x20 to 0x7E, so spaces and punctuation pass, while control characters
// and the bytes of multi-byte UTF-8 text fail. A null key fails only when a key is required; an
// empty one passes.
extern "C" bool zyr_global_db_isalnum_group_key(const zyr_store_obj_t *a_obj, bool a_key_required) {
    zyr_return_val_if_fail(a_obj && a_obj->group, false);
    auto l_printable = [](const char *s) {
        for (; *s; s++)
            if ((unsigned char)*s < 0x20 || (unsigned char)*s > 0x7E) return false;
        return true;
    };
    bool l_ok = l_printable(a_obj->group) && (a_obj->key ? l_printable(a_obj->key) : !a_key_required);
    if (!l_ok)
        log_it(ZYR_LOG_MSG, "[!] Corrupted object %s (len %zu) : %s (len %zu), ts %s", a_obj->group,
               strlen(a_obj->group), a_obj->key ? a_obj->key : "(null)", a_obj->key ? strlen(a_obj->key) : 0,
               s_ts_str(a_obj->timestamp).c_str());
    return l_ok;
}

// Entries with a null key and value are fine, as free ignores null. That covers the zeroed gaps
// zyr_global_db_objs_from_store_internal leaves for broken records.
extern "C" void zyr_global_db_objs_delete(zyr_global_db_obj_t *a_objs, size_t a_count) {
    if (!a_objs) return;
    for (size_t i = 0; i < a_count; i++) {
        free(a_objs[i].key);
        free(a_objs[i].value);
    }
    free(a_objs);
}

// ---- reads ----

extern "C" uint8_t *zyr_global_db_get_sync(const char *a_group, const char *a_key, size_t *a_value_len,
                                           bool *a_is_pinned, uint64_t *a_ts) {
    zyr_return_val_if_fail(s_dbi_default && a_group && a_key, nullptr);
    // Deletion marks are not asked for, so a deleted key reads as absent. A record whose value is
    // null also returns null, but then the output arguments have been filled in.
    return s_take_value(s_read_one(a_group, a_key, false, ZYR_LOG_ERROR), nullptr, a_value_len, a_is_pinned, a_ts);
}

// Unlike zyr_global_db_get_sync this also returns deletion marks, so the caller must look at the
// flags before treating the record as live. The caller frees the result.
extern "C" zyr_store_obj_t *zyr_global_db_get_raw_sync(const char *a_group, const char *a_key) {
    zyr_return_val_if_fail(s_dbi_default && a_group && a_key, nullptr);
    return s_read_one(a_group, a_key, true, ZYR_LOG_WARNING);
}

extern "C" uint64_t zyr_global_db_get_del_ts_sync(const char *a_group, const char *a_key) {
    zyr_return_val_if_fail(s_dbi_default && a_group && a_key, 0);
    zyr_store_obj_t *l_obj = s_read_one(a_group, a_key, true, ZYR_LOG_WARNING);
    // 0 stands for both a missing key and a live record; only a stored deletion mark gives a
    // timestamp.
    uint64_t l_ts = l_obj && (l_obj->flags & ZYR_GLOBAL_DB_RECORD_DEL) ? l_obj->timestamp : 0;
    zyr_store_obj_free(l_obj, 1);
    return l_ts;
}

extern "C" uint8_t *zyr_global_db_get_last_sync(const char *a_group, char **a_key, size_t *a_value_len,
                                                bool *a_is_pinned, uint64_t *a_ts) {
    zyr_return_val_if_fail(s_dbi_default && a_group, nullptr);
    // When a_key is given, the caller takes ownership of the key as well as of the returned value
    // and must free both.
    return s_take_value(zyr_global_db_driver_read_last(a_group, false), a_key, a_value_len, a_is_pinned, a_ts);
}

// Takes over a_objs and frees it on every path, including an empty count and a failed allocation,
// so the caller must not touch it afterwards.
zyr_global_db_obj_t *zyr_global_db_objs_from_store_internal(zyr_store_obj_t *a_objs, size_t a_count) {
    if (!a_count) {
        zyr_store_obj_free(a_objs, a_count);
        return nullptr;
    }
    zyr_global_db_obj_t *l_ret = (zyr_global_db_obj_t *)calloc(a_count, sizeof(zyr_global_db_obj_t));
    if (!l_ret) log_it(ZYR_LOG_CRITICAL, "Insufficient memory");
    for (size_t i = 0; l_ret && i < a_count; i++) {
        zyr_store_obj_t *l_o = &a_objs[i];
        if (!zyr_global_db_isalnum_group_key(l_o, true)) {
            // The broken record's slot stays zeroed and is not closed up, so the count still
            // equals the number read. If the second of three records is broken, the caller gets
            // three entries and has to skip the one with a null key.
            log_it(ZYR_LOG_ERROR, "Delete broken object");
            zyr_global_db_del_ex(l_o->group, l_o->key, nullptr, 0, nullptr, nullptr);
            continue;
        }
        l_ret[i] = {l_o->key, l_o->value, l_o->value_len, l_o->timestamp,
                    (l_o->flags & ZYR_GLOBAL_DB_RECORD_PINNED) != 0};
        // Key and value now belong to the result. Without these two resets the zyr_store_obj_free
        // after the loop would free them under the caller.
        l_o->key = nullptr;
        l_o->value = nullptr;
    }
    zyr_store_obj_free(a_objs, a_count);
    return l_ret;
}

extern "C" zyr_global_db_obj_t *zyr_global_db_get_all_sync(const char *a_group, size_t *a_count) {
    zyr_return_val_if_fail(s_dbi_default && a_group, nullptr);
    size_t l_count = 0;
    zyr_store_obj_t *l_objs = zyr_global_db_driver_read(a_group, nullptr, &l_count, false);
    zyr_global_db_obj_t *l_ret = l_objs ? zyr_global_db_objs_from_store_internal(l_objs, l_count) : nullptr;
    if (a_count && l_ret) *a_count = l_count;  // nothing read (no such group): the count is left as it was
    return l_ret;
}

extern "C" zyr_store_obj_t *zyr_global_db_get_all_raw_sync(const char *a_group, size_t *a_count) {
    // Zeroed ahead of the argument check, so the count is defined on every return, unlike in
    // zyr_global_db_get_all_sync.
    if (a_count) *a_count = 0;
    zyr_return_val_if_fail(a_group, nullptr);
    size_t l_count = 0;
    zyr_store_obj_t *l_objs = zyr_global_db_driver_read(a_group, nullptr, &l_count, true);
    if (a_count) *a_count = l_objs ? l_count : 0;
    return l_objs;
}

// ---- writes ----

// Builds, signs and applies a local record. a_flags adds to the new mark.
int zyr_global_db_write_local_internal(zyr_global_db_instance_t *a_dbi, const char *a_group, const char *a_key,
                                       const void *a_value, size_t a_value_len, uint8_t a_flags, uint64_t a_ts,
                                       bool a_sign_required) {
    // The record lives on the stack and borrows the caller's group, key and value; the const casts
    // only fit them into the struct. The signature is the one part owned here, which is why it
    // alone is freed at the end.
    zyr_store_obj_t l_obj = {};
    l_obj.group = (char *)a_group;
    l_obj.key = (char *)a_key;
    l_obj.value = (uint8_t *)a_value;
    l_obj.value_len = a_value ? a_value_len : 0;
    l_obj.flags = ZYR_GLOBAL_DB_RECORD_NEW | a_flags;
    l_obj.timestamp = a_ts ? a_ts : s_now_ns();
    // Signing comes after all other fields are set, because a later change, such as a new
    // timestamp, would need a new signature.
    l_obj.sign = zyr_store_obj_sign(&l_obj, a_dbi->signing_key, &l_obj.crc);
    if (!l_obj.sign && a_sign_required) {
        log_it(ZYR_LOG_ERROR, "Can't sign new global DB object group %s key %s", a_group, a_key);
        return ZYR_GLOBAL_DB_RC_ERROR;
    }
    // Reached only by writes that may go unsigned, such as deletions. If the first call produced
    // no checksum either, this one is made without a key just to fill in crc. An unsigned record
    // is then judged by the cluster's nonmember_role.
    if (!l_obj.sign && !l_obj.crc) zyr_store_obj_sign(&l_obj, nullptr, &l_obj.crc);
    int l_rc = zyr_global_db_set_raw_one(a_dbi, &l_obj);
    free(l_obj.sign);
    return l_rc;
}

extern "C" int zyr_global_db_set_sync(const char *a_group, const char *a_key, const void *a_value, size_t a_value_len,
                                      bool a_pin) {
    zyr_return_val_if_fail(s_dbi_default && a_group && a_key, ZYR_GLOBAL_DB_RC_ERROR);
    return zyr_global_db_write_local_internal(s_dbi_default, a_group, a_key, a_value, a_value_len,
                                              a_pin ? ZYR_GLOBAL_DB_RECORD_PINNED : 0, 0, true);
}

// A record's own verdict rather than a failure to write it: such an answer leaves the rest of a
// batch standing.
extern "C" bool zyr_global_db_rc_is_verdict(int a_rc) {
    // The batch writer relies on this list: a code missing from it counts as a failure, stops the
    // loop and closes the transaction as failed. A new refusal code has to be added here if it
    // should not undo its neighbours.
    switch (a_rc) {
    case ZYR_GLOBAL_DB_RC_SUCCESS:
    case ZYR_GLOBAL_DB_RC_NOT_FOUND:  // a deletion of what was already gone
    case ZYR_GLOBAL_DB_RC_NO_CLUSTER:
    case ZYR_GLOBAL_DB_RC_HASH_EXISTS:
    case ZYR_GLOBAL_DB_RC_TIME_WINDOW:
    case ZYR_GLOBAL_DB_RC_NO_ACCESS:
    case ZYR_GLOBAL_DB_RC_NOT_OWNER:
    case ZYR_GLOBAL_DB_RC_SAME_RECORD:
    case ZYR_GLOBAL_DB_RC_OLDER: return true;
    default: return false;
    }
}

// A subset of the verdicts: after these codes the store already has this record or a later state
// of the key. The verdicts left out, NO_CLUSTER, TIME_WINDOW, NO_ACCESS and NOT_OWNER, mean the
// record was turned away.
extern "C" bool zyr_global_db_rc_is_held(int a_rc) {
    return a_rc == ZYR_GLOBAL_DB_RC_SUCCESS || a_rc == ZYR_GLOBAL_DB_RC_NOT_FOUND ||
           a_rc == ZYR_GLOBAL_DB_RC_HASH_EXISTS || a_rc == ZYR_GLOBAL_DB_RC_SAME_RECORD ||
           a_rc == ZYR_GLOBAL_DB_RC_OLDER;
}

int zyr_global_db_set_raw_batch_internal(zyr_global_db_instance_t *a_dbi, zyr_store_obj_t *a_objs, size_t a_count) {
    // A single record needs no surrounding transaction. Its own code comes back unchanged, held
    // codes such as OLDER included, whereas a longer batch reports held records as 0.
    if (a_count == 1) return zyr_global_db_set_raw_one(a_dbi, a_objs);
    zyr_global_db_clusters_use l_use;  // before the driver's transaction: one lock order
    zyr_global_db_driver_txn_start();
    int l_failed = 0, l_refused = 0;
    for (size_t i = 0; i < a_count && !l_failed; i++) {
        // zyr_global_db_set_raw_one takes its own clusters use inside the one held here, so that
        // use has to nest.
        int l_rc = zyr_global_db_set_raw_one(a_dbi, &a_objs[i]);
        if (l_rc && g_zyr_global_db_debug_more)
            log_it(ZYR_LOG_ERROR, "Can't save raw gdb data to %s/%s, code %d", a_objs[i].group,
                   a_objs[i].key ? a_objs[i].key : "", l_rc);
        if (!zyr_global_db_rc_is_verdict(l_rc))
            l_failed = l_rc;
        else if (!zyr_global_db_rc_is_held(l_rc))
            l_refused = l_rc;
    }
    // Only a failed write undoes the batch: what was written before it may be half of a step.
    int l_rc = zyr_global_db_driver_txn_close(!l_failed, l_failed);
    // A failure outranks the result of closing the transaction, which outranks a refusal. For
    // record codes SUCCESS, NO_ACCESS, TIME_WINDOW, OLDER the batch is committed and, if closing
    // succeeds, TIME_WINDOW is returned, as the last refusal overwrites earlier ones.
    return l_failed ? l_failed : l_rc ? l_rc : l_refused;
}

extern "C" int zyr_global_db_set_raw_sync(zyr_store_obj_t *a_objs, size_t a_count) {
    zyr_return_val_if_fail(s_dbi_default && a_objs && a_count, ZYR_GLOBAL_DB_RC_ERROR);
    return zyr_global_db_set_raw_batch_internal(s_dbi_default, a_objs, a_count);
}

// Goes straight to the driver with a keyless, unsigned record. None of the steps of
// zyr_global_db_set_raw_one happen: no cluster lookup, no role check, no broadcast and no
// notification.
int zyr_global_db_erase_group_internal(const char *a_group, const void *a_value, size_t a_value_len) {
    zyr_store_obj_t l_obj = {};
    l_obj.group = (char *)a_group;
    l_obj.value = (uint8_t *)a_value;
    l_obj.value_len = a_value ? a_value_len : 0;
    l_obj.flags = ZYR_GLOBAL_DB_RECORD_NEW | ZYR_GLOBAL_DB_RECORD_ERASE;
    l_obj.timestamp = s_now_ns();
    int l_rc = zyr_global_db_driver_apply(&l_obj, 1);
    if (l_rc) log_it(ZYR_LOG_ERROR, "Can't delete group %s", a_group);
    return l_rc;
}

int zyr_global_db_del_internal(zyr_global_db_instance_t *a_dbi, const char *a_group, const char *a_key,
                               const void *a_value, size_t a_value_len) {
    // A null key means the whole group, so a caller that intends to delete one record must make
    // sure its key is not null before coming here.
    if (!a_key) return zyr_global_db_erase_group_internal(a_group, a_value, a_value_len);
    // The deletion is written as a record of its own with a fresh timestamp, and it passes the
    // same checks as any other write. A missing signature does not stop it at this point.
    return zyr_global_db_write_local_internal(a_dbi, a_group, a_key, a_value, a_value_len, ZYR_GLOBAL_DB_RECORD_DEL, 0,
                                              false);
}

static int s_del_sync(const char *a_group, const char *a_key) {
    if (!s_dbi_default || !a_group) {
        // The warning carries the name zyr_global_db_del_sync for both public callers, so a failed
        // zyr_global_db_erase_table_sync shows up under it too.
        log_it(ZYR_LOG_WARNING, "%s():%d; %s", "zyr_global_db_del_sync", __LINE__, c_error_sanity_check);
        return ZYR_GLOBAL_DB_RC_ERROR;
    }
    return zyr_global_db_del_internal(s_dbi_default, a_group, a_key, nullptr, 0);
}

// A null key is not rejected: it erases the group, which is exactly how
// zyr_global_db_erase_table_sync uses the shared helper.
extern "C" int zyr_global_db_del_sync(const char *a_group, const char *a_key) {
    return s_del_sync(a_group, a_key);
}

extern "C" int zyr_global_db_erase_table_sync(const char *a_group) { return s_del_sync(a_group, nullptr); }

// ---- apply ----

// Not yet put to the cluster's check (beside the ZYR_GDB_INTAKE_ answers).
static constexpr int ZYR_GDB_INTAKE_UNASKED = -2;

static int s_intake_refused(const zyr_store_obj_t *a_obj, const char *a_key) {
    if (g_zyr_global_db_debug_more)
        log_it(ZYR_LOG_WARNING, "Global DB record with group %s and key %s is refused by its cluster's check",
               a_obj->group, a_key);
    return ZYR_GLOBAL_DB_RC_NO_ACCESS;
}

// Decides whether one record may be stored, then stores and announces it. The checks run in order:
// cluster, known hash, time window, signer's rights, the cluster's intake check, and last the
// record already kept under the key. The caller's record is neither changed nor freed; a corrected
// timestamp and signature go into a separate copy.
extern "C" int zyr_global_db_set_raw_one(zyr_global_db_instance_t *a_dbi, zyr_store_obj_t *a_obj) {
    zyr_return_val_if_fail(a_dbi && a_obj && a_obj->group, ZYR_GLOBAL_DB_RC_ERROR);
    // For log lines only. Decisions test a_obj->key itself, since a missing key and an empty one
    // are different cases.
    const char *l_key = a_obj->key ? a_obj->key : "";
    // Held until the broadcast and the notifiers are done with the cluster.
    zyr_global_db_clusters_use l_use;
    zyr_global_db_cluster_t *l_cluster = zyr_global_db_cluster_by_group(a_dbi, a_obj->group);
    if (!l_cluster) {
        log_it(ZYR_LOG_WARNING,
               "An entry in the group %s was rejected because the group name doesn't match any cluster", a_obj->group);
        return ZYR_GLOBAL_DB_RC_NO_CLUSTER;
    }
    // Used twice: for the duplicate lookup right below and later for ordering this record against
    // the stored one.
    zyr_global_db_driver_hash_t l_hash = zyr_global_db_driver_hash_get(a_obj);
    if (zyr_global_db_driver_is_hash(a_obj->group, l_hash)) {
        if (g_zyr_global_db_debug_more)
            log_it(ZYR_LOG_NOTICE, "Rejected duplicate object with group %s and key %s", a_obj->group, l_key);
        return ZYR_GLOBAL_DB_RC_HASH_EXISTS;
    }
    uint64_t l_now = s_now_ns();
    // There is no tolerance: a stamp even one nanosecond ahead of this node's clock is refused.
    if (a_obj->timestamp > l_now) {
        if (g_zyr_global_db_debug_more)
            log_it(ZYR_LOG_NOTICE, "Rejected record \"%s : %s\" from future ts %s", a_obj->group, l_key,
                   s_ts_str(a_obj->timestamp).c_str());
        return ZYR_GLOBAL_DB_RC_TIME_WINDOW;
    }
    // The cluster's ttl is in seconds and timestamps are in nanoseconds; a ttl of 0 turns the
    // limit off. With a ttl of 60, a record stamped 61 seconds ago is refused, while one exactly
    // 60 seconds old still passes. Deletion marks are held to the same limit.
    if (l_cluster->ttl && a_obj->timestamp + l_cluster->ttl * 1000000000ULL < l_now) {
        if (g_zyr_global_db_debug_more)
            log_it(ZYR_LOG_NOTICE, "Rejected too old record \"%s : %s\" ts %s", a_obj->group, l_key,
                   s_ts_str(a_obj->timestamp).c_str());
        return ZYR_GLOBAL_DB_RC_TIME_WINDOW;
    }
    int l_role = ZYR_GDB_ROLE_NONMEMBER;
    zyr_stream_node_addr_t l_signer = {};
    if (a_obj->sign) {
        l_signer = zyr_stream_node_addr_from_sign(a_obj->sign);
        l_role = zyr_cluster_member_find_role(l_cluster->role_cluster, &l_signer);
    }
    // Covers two cases at once: an unsigned record, and a signed one whose signer is not a member
    // of the role cluster. Both get whatever role the cluster grants to outsiders.
    if (l_role == ZYR_GDB_ROLE_NONMEMBER) l_role = l_cluster->nonmember_role;
    // In a cluster with key_is_signer, anyone below ROOT may write only under a key equal to the
    // signer's own address. The order of the tests matters: strcmp must not be reached with a null
    // key.
    if (l_role < ZYR_GDB_ROLE_ROOT && l_cluster->key_is_signer &&
        (!a_obj->sign || !l_signer.uint64 || !a_obj->key ||
         strcmp(a_obj->key, zyr_stream_node_addr_to_str_static_(l_signer).s) != 0)) {
        if (g_zyr_global_db_debug_more)
            log_it(ZYR_LOG_WARNING, "Global DB record with group %s and key %s is rejected: its signer is %s",
                   a_obj->group, l_key, a_obj->sign ? zyr_stream_node_addr_to_str_static_(l_signer).s : "nobody");
        return ZYR_GLOBAL_DB_RC_NO_ACCESS;
    }
    // Roles are compared by order, so the enum must keep every role without write access below
    // USER.
    if (l_role < ZYR_GDB_ROLE_USER) {
        if (g_zyr_global_db_debug_more)
            log_it(ZYR_LOG_WARNING,
                   "Global DB record with group %s and key %s is rejected with signer role %s with no write access "
                   "to cluster",
                   a_obj->group, l_key, s_role_str(l_role));
        return ZYR_GLOBAL_DB_RC_NO_ACCESS;
    }
    // A peer's record under a key with no record kept is put to the cluster's check here, one
    // under a kept record once that is read.
    int l_intake = ZYR_GDB_INTAKE_UNASKED;
    if (l_cluster->intake && !(a_obj->flags & ZYR_GLOBAL_DB_RECORD_NEW) &&
        !(a_obj->key && zyr_global_db_driver_is(a_obj->group, a_obj->key))) {
        // The null second argument tells the check that no record is kept under this key. Its
        // answer is remembered in l_intake, so if a record turns up before the lookup further
        // down, the check is not asked a second time.
        l_intake = l_cluster->intake(a_obj, nullptr, l_role, l_cluster->intake_arg);
        if (l_intake == ZYR_GDB_INTAKE_REFUSE) return s_intake_refused(a_obj, l_key);
    }
    char l_type = (a_obj->flags & ZYR_GLOBAL_DB_RECORD_DEL) ? 'd' : 'a';
    bool l_replaced = false, l_broken = false, l_old_pinned = false, l_corrected = false;
    // Zeroed so that the free of l_fixed.sign at the end does nothing when no correction was made.
    zyr_store_obj_t l_fixed = {};
    // Points at the caller's record or, after a time correction, at l_fixed. Code below that needs
    // the flags, timestamp or signature must go through it, or it would use the uncorrected
    // version.
    zyr_store_obj_t *l_write = a_obj;
    if (a_obj->key && zyr_global_db_driver_is(a_obj->group, a_obj->key)) {
        // Deletion marks are read as well, because they must win over older data: with a mark
        // stamped 2000, a peer's record stamped 1500 for the same key ends as OLDER instead of
        // bringing the key back.
        zyr_store_obj_t *l_stored = s_read_one(a_obj->group, a_obj->key, true, ZYR_LOG_WARNING);
        if (!l_stored) {
            // Replaced below by the new record; removed only once that write has succeeded.
            log_it(ZYR_LOG_ERROR, "Existed object with group %s and key %s is broken and will be erased", a_obj->group,
                   a_obj->key);
            l_broken = true;
        } else {
            l_replaced = true;
            // Saved now because l_stored is freed before the pins are updated.
            l_old_pinned = l_stored->flags & ZYR_GLOBAL_DB_RECORD_PINNED;
            if (l_intake == ZYR_GDB_INTAKE_UNASKED && l_cluster->intake && !(a_obj->flags & ZYR_GLOBAL_DB_RECORD_NEW))
                l_intake = l_cluster->intake(a_obj, l_stored, l_role, l_cluster->intake_arg);
            if (l_intake == ZYR_GDB_INTAKE_REFUSE) {
                zyr_store_obj_free(l_stored, 1);
                return s_intake_refused(a_obj, l_key);
            }
            // A USER needs a reason to replace a record: either the intake check answered OVER, or
            // the cluster lets owners overwrite and the new record is signed while the stored one
            // is unsigned or signed with a matching key. ROOT skips this test. Deletions go
            // through it too, being records themselves.
            if (l_role == ZYR_GDB_ROLE_USER && l_intake != ZYR_GDB_INTAKE_OVER &&
                !(l_cluster->owner_may_overwrite && a_obj->sign &&
                  (!l_stored->sign || zyr_sign_compare_pkeys(l_stored->sign, a_obj->sign)))) {
                if (g_zyr_global_db_debug_more)
                    log_it(ZYR_LOG_WARNING,
                           "Global DB record with group %s and key %s is rejected with signer role %s and required "
                           "role %s",
                           a_obj->group, l_key, "USER", "ROOT");
                zyr_store_obj_free(l_stored, 1);
                return ZYR_GLOBAL_DB_RC_NOT_OWNER;
            }
            zyr_global_db_driver_hash_t l_stored_hash = zyr_global_db_driver_hash_get(l_stored);
            int l_cmp = zyr_global_db_driver_hash_compare(&l_stored_hash, &l_hash);
            // Catches a repeat that the earlier hash lookup let through.
            if (!l_cmp) {
                if (g_zyr_global_db_debug_more)
                    log_it(ZYR_LOG_WARNING, "Duplicate record with group %s and key %s not dropped by hash filter",
                           a_obj->group, l_key);
                zyr_store_obj_free(l_stored, 1);
                return ZYR_GLOBAL_DB_RC_SAME_RECORD;
            }
            if (l_cmp > 0) {
                // The stored record is ahead. A peer's record simply loses, but a local write is
                // meant to take effect now, so it is restamped instead of dropped.
                if (!(a_obj->flags & ZYR_GLOBAL_DB_RECORD_NEW)) {
                    if (g_zyr_global_db_debug_more)
                        log_it(ZYR_LOG_DEBUG,
                               "DB record with group %s and key %s is not applied. It's older than existed record "
                               "with same key",
                               a_obj->group, l_key);
                    zyr_store_obj_free(l_stored, 1);
                    return ZYR_GLOBAL_DB_RC_OLDER;
                }
                // A local write older than what is stored: move it just past the stored record.
                l_fixed = *a_obj;
                // One nanosecond past the stored record is enough to win. With 5000000000 stored
                // and a local stamp of 2000000000, the copy gets 5000000001 and the log reports 3
                // seconds.
                l_fixed.timestamp = l_stored->timestamp + 1;
                // The struct copy still points at the caller's signature. It has to be cleared,
                // both because it covers the old timestamp and because l_fixed.sign is freed at
                // the end of this function.
                l_fixed.sign = nullptr;
                l_fixed.crc = 0;
                if (g_zyr_global_db_debug_more)
                    log_it(ZYR_LOG_WARNING,
                           "DB record with group %s and key %s need time correction for %llu seconds to be properly "
                           "applied",
                           a_obj->group, l_key,
                           (unsigned long long)((l_fixed.timestamp - a_obj->timestamp) / 1000000000ULL));
                l_fixed.sign = zyr_store_obj_sign(&l_fixed, a_dbi->signing_key, &l_fixed.crc);
                // A corrected record must be signed, even a deletion that was allowed to arrive
                // unsigned. SIGN_FAILED is not a verdict, so inside a batch it stops and undoes
                // the whole batch.
                if (!l_fixed.sign) {
                    log_it(ZYR_LOG_ERROR, "Can't sign object with group %s and key %s", a_obj->group, l_key);
                    zyr_store_obj_free(l_stored, 1);
                    return ZYR_GLOBAL_DB_RC_SIGN_FAILED;
                }
                l_write = &l_fixed;
                l_corrected = true;
            }
            zyr_store_obj_free(l_stored, 1);
        }
    }
    if (!l_corrected && g_zyr_global_db_debug_more)
        log_it(ZYR_LOG_INFO, "Applied new global DB record with type '%c' and group %s and key %s", l_type,
               a_obj->group, l_key);
    int l_rc = zyr_global_db_driver_apply(l_write, 1);
    zyr_store_obj_t *l_check = l_broken && !l_rc ? zyr_global_db_driver_read(a_obj->group, a_obj->key, nullptr, true)
                                                 : nullptr;
    // True only when the write succeeded, the key still can't be read back, and the driver
    // nevertheless reports it as present.
    bool l_still_broken = l_broken && !l_rc && !l_check && zyr_global_db_driver_is(a_obj->group, a_obj->key);
    zyr_store_obj_free(l_check, 1);
    if (l_still_broken) {
        // The driver kept the unreadable record beside the new one: remove it now.
        zyr_store_obj_t l_erase = {};
        l_erase.group = a_obj->group;
        l_erase.key = a_obj->key;
        l_erase.timestamp = s_now_ns();
        zyr_global_db_driver_delete(&l_erase, 1);
    }
    if ((l_write->flags & ZYR_GLOBAL_DB_RECORD_PINNED) && !zyr_global_db_group_match_mask(a_obj->group, "*pinned"))
        zyr_global_db_pinned_add(a_dbi, l_write);
    else if (l_old_pinned) {
        // The new record carries no pin over a pinned one, which includes the case of a deletion,
        // so the separate pin entry has to go as well.
        if (g_zyr_global_db_debug_more)
            log_it(ZYR_LOG_INFO, "Delete pinned group by source group %s, %s key", a_obj->group, l_key);
        zyr_global_db_pinned_remove(a_obj->group, a_obj->key);
    }
    // A deletion that found no readable record to replace is still written as a mark, but nobody
    // is told, since nothing visible changed.
    if (l_replaced || !(l_write->flags & ZYR_GLOBAL_DB_RECORD_DEL)) {
        // Only records made on this node are broadcast; one received from a peer goes to the local
        // notifiers alone. Passing l_write sends out the corrected timestamp and signature.
        if (l_write->flags & ZYR_GLOBAL_DB_RECORD_NEW) zyr_global_db_cluster_broadcast(l_cluster, l_write);
        zyr_global_db_cluster_notify(l_cluster, l_write);
    }
    // Must stay after the broadcast and the notifiers, which may have been given l_fixed through
    // l_write.
    free(l_fixed.sign);
    return l_rc;
}
