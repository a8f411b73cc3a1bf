/*
 * Pinned records: a private copy of each pinned record lives in the local group
 * "local.<group>.pinned"; a timer with half the smallest TTL seen re-stamps the sources before
 * they expire and restores vanished ones from their copies. A source deleted by hand stays
 * deleted: its copy is dropped, and the source is not written again.
 *
 * The minimal TTL and the timer are process-wide, changed by the thread that applies a pinned
 * record; the check itself runs on a processing thread.
 */
#include <stdlib.h>
#include <string.h>

#include <string>
#include <vector>

#include "sdk/core/zyr_log.h"
#include "sdk/io/zyr_events.h"
#include "sdk/net/global_db/zyr_global_db.h"
#include "sdk/net/global_db/zyr_global_db_internal.h"

// Keeps pinned records alive by rewriting them before their cluster's TTL runs out. Adding a
// pinned record makes its copy, stamps and signs the source anew, then fits the shared minimal TTL
// and the timer to that record's cluster. Each timer tick only queues a job; that job walks the
// copy groups of the default instance, picks the copies that come due and compares each with its
// source. What it finds there decides between re-stamping both, restoring the source and dropping
// the copy.
#define LOG_TAG "zyr_global_db_pinned"

namespace {

constexpr uint64_t s_ns = 1000000000ULL;
constexpr uint64_t s_default_minimal_ttl = 3600ULL * s_ns;

// In nanoseconds, while a cluster's ttl is in seconds and is multiplied by s_ns before the two are
// compared.
uint64_t s_minimal_ttl = s_default_minimal_ttl;
zyr_timerfd_t *s_check_pinned_db_objs_timer = nullptr;
// Doubles as the running flag: zero means no timer, so starting and stopping must both keep it
// current.
uint64_t s_timer_period_ms = 0;

// "chain.nodes" gives "local.chain.nodes.pinned"; the check recovers the source name by cutting at
// the first and last dot, so both must change together.
std::string s_pinned_group(const char *a_group) { return std::string("local.") + a_group + ".pinned"; }

bool s_check_pinned_db_objs_callback(void *) {
    zyr_global_db_pinned_check();
    return false;
}

bool s_start_check_pinned_db_objs_callback(void *) {
    int l_rc = zyr_proc_thread_callback_add_pri(nullptr, s_check_pinned_db_objs_callback, nullptr,
                                                ZYR_QUEUE_MSG_PRIORITY_NORMAL);
    if (l_rc)
        log_it(ZYR_LOG_ERROR, "Can't exec pinned objs check request, code %d", l_rc);
    else if (g_zyr_global_db_debug_more)
        log_it(ZYR_LOG_DEBUG, "Sent request for pinned objs check");
    return true;
}

void s_timer_start() {
    // Nanoseconds to milliseconds and halved in one division: the default 3600 s gives 1800000 ms,
    // so a tick comes every 30 minutes.
    s_timer_period_ms = s_minimal_ttl / 2000000ULL;
    s_check_pinned_db_objs_timer = zyr_timerfd_start(s_timer_period_ms, s_start_check_pinned_db_objs_callback, nullptr);
    if (g_zyr_global_db_debug_more)
        log_it(ZYR_LOG_INFO, "New pinned callback timer %llx sec", (unsigned long long)(s_minimal_ttl / 2000000000ULL));
}

bool s_timer_runs() { return s_timer_period_ms != 0; }

void s_timer_stop() {
    // The worker and uuid are read through the handle, so this must come before the handle is
    // cleared. With no timer the call only resets the fields.
    if (s_check_pinned_db_objs_timer)
        zyr_timerfd_delete_mt(s_check_pinned_db_objs_timer->worker, s_check_pinned_db_objs_timer->esocket_uuid);
    s_check_pinned_db_objs_timer = nullptr;
    s_timer_period_ms = 0;
}

// Writes a pinned source record with a fresh timestamp.
void s_write_pinned(zyr_global_db_instance_t *a_dbi, const char *a_group, const char *a_key, const void *a_value,
                    size_t a_len) {
    zyr_global_db_write_local_internal(a_dbi, a_group, a_key, a_value, a_len, ZYR_GLOBAL_DB_RECORD_PINNED, 0, true);
}

}  // namespace

extern "C" uint64_t zyr_global_db_pinned_minimal_ttl(void) { return s_minimal_ttl; }
extern "C" uint64_t zyr_global_db_pinned_timer_period_ms(void) { return s_timer_period_ms; }

// Copies already in the database stay. With the timer stopped, the next record with a nonzero TTL
// sets the minimum afresh, even above the default.
extern "C" void zyr_global_db_pinned_reset(void) {
    s_timer_stop();
    s_minimal_ttl = s_default_minimal_ttl;
}

extern "C" int zyr_global_db_pin_sync(zyr_global_db_instance_t *a_dbi, const char *a_group, const char *a_key,
                                      bool a_pin) {
    zyr_store_obj_t *l_stored = zyr_global_db_get_raw_sync(a_group, a_key);
    if (!l_stored) return ZYR_GLOBAL_DB_RC_NO_RESULTS;
    if (!a_dbi || !a_group || !a_key) {
        log_it(ZYR_LOG_WARNING, "%s():%d; %s", "zyr_global_db_set_sync", __LINE__, c_error_sanity_check);
        zyr_store_obj_free(l_stored, 1);
        return ZYR_GLOBAL_DB_RC_ERROR;
    }
    // Pinning and unpinning are the same rewrite of the stored value, differing only in the flag;
    // timestamp 0 stamps it with the current time. The arguments point into l_stored, so it is
    // freed only afterwards.
    int l_rc = zyr_global_db_write_local_internal(a_dbi, l_stored->group, l_stored->key, l_stored->value,
                                                  l_stored->value_len, a_pin ? ZYR_GLOBAL_DB_RECORD_PINNED : 0, 0,
                                                  true);
    zyr_store_obj_free(l_stored, 1);
    if (l_rc == 0) return 0;
    log_it(ZYR_LOG_ERROR, "Can't save pinned gdb data, code %d ", l_rc);
    return ZYR_GLOBAL_DB_RC_ERROR;
}

extern "C" void zyr_global_db_pinned_remove(const char *a_group, const char *a_key) {
    if (!a_group || !a_key) return;
    std::string l_pinned = s_pinned_group(a_group);
    // Borrows the local string and the caller's key, hence the casts; it must not go to
    // zyr_store_obj_free.
    zyr_store_obj_t l_erase = {};
    l_erase.group = (char *)l_pinned.c_str();
    l_erase.key = (char *)a_key;
    l_erase.timestamp = zyr_global_db_now_ns_internal();
    zyr_global_db_driver_delete(&l_erase, 1);
}

extern "C" void zyr_global_db_pinned_add(zyr_global_db_instance_t *a_dbi, const zyr_store_obj_t *a_obj) {
    if (!a_dbi || !a_obj || !a_obj->group || !a_obj->key) return;
    std::string l_pinned = s_pinned_group(a_obj->group);
    // An existing copy skips both writes, and only the TTL and timer part below runs.
    if (!zyr_global_db_driver_is(l_pinned.c_str(), a_obj->key)) {
        int l_rc = zyr_global_db_set_sync(l_pinned.c_str(), a_obj->key, a_obj->value, a_obj->value_len, false);
        if (!l_rc) {
            if (g_zyr_global_db_debug_more)
                log_it(ZYR_LOG_INFO, "Pinned objs was added in pinned group %s, %s key", l_pinned.c_str(), a_obj->key);
            zyr_store_obj_t *l_copy = zyr_store_obj_copy(a_obj, 1);
            if (l_copy) {
                // The duplicate still carries the old signature and hash. Both are cleared and the
                // new time set before signing, so that the new signature is made over the final
                // record.
                free(l_copy->sign);
                l_copy->sign = nullptr;
                l_copy->crc = 0;
                l_copy->timestamp = zyr_global_db_now_ns_internal();
                l_copy->sign = zyr_store_obj_sign(l_copy, a_dbi->signing_key, &l_copy->crc);
                zyr_global_db_driver_apply(l_copy, 1);
                zyr_store_obj_free(l_copy, 1);
            }
        } else if (g_zyr_global_db_debug_more) {
            log_it(ZYR_LOG_ERROR, "Adding error in pinned group %s", a_obj->group);
        }
    }
    uint64_t l_ttl;
    {
        // The cluster may be used only while l_use lives, so its TTL is copied out and the lock
        // released before the timer is touched.
        zyr_global_db_clusters_use l_use;
        zyr_global_db_cluster_t *l_cluster = zyr_global_db_cluster_by_group(a_dbi, a_obj->group);
        if (!l_cluster) return;
        l_ttl = l_cluster->ttl * s_ns;
    }
    // A zero TTL never changes the minimum but still gets a timer going. A TTL no smaller than the
    // minimum changes nothing while a timer runs.
    if (!l_ttl || (l_ttl >= s_minimal_ttl && s_timer_runs())) {
        if (!s_timer_runs()) s_timer_start();
        return;
    }
    if (l_ttl < s_minimal_ttl) s_timer_stop();
    // Reached with a smaller TTL or with no timer running. A first TTL of 7200 s thus raises the
    // default minimum and ticks hourly; a later one of 600 s replaces that timer with a 300 s one.
    s_minimal_ttl = l_ttl;
    s_timer_start();
}

extern "C" void zyr_global_db_pinned_check(void) {
    zyr_global_db_instance_t *l_dbi = zyr_global_db_instance_get_default();
    if (!l_dbi) return;
    if (g_zyr_global_db_debug_more) log_it(ZYR_LOG_INFO, "Start check pinned objs callback");
    uint64_t l_now = zyr_global_db_now_ns_internal();
    zyr_list_t *l_groups = zyr_global_db_driver_get_groups_by_mask("*.pinned");
    for (zyr_list_t *l_it = l_groups; l_it; l_it = l_it->next) {
        const char *l_pinned = (const char *)l_it->data;
        // "local.<source>.pinned": the source is everything between the first and the last part.
        const char *l_first_dot = strchr(l_pinned, '.'), *l_last_dot = strrchr(l_pinned, '.');
        // Skips names with no source part, such as "a.pinned" or "a..pinned".
        if (!l_first_dot || l_last_dot <= l_first_dot + 1) continue;
        std::string l_source(l_first_dot + 1, l_last_dot);
        uint64_t l_ttl = 0;
        // Kept apart from the TTL so that a missing cluster and one with TTL 0 are told apart
        // after the lock is released.
        bool l_found;
        {
            zyr_global_db_clusters_use l_use;
            zyr_global_db_cluster_t *l_cluster = zyr_global_db_cluster_by_group(l_dbi, l_source.c_str());
            if ((l_found = l_cluster)) l_ttl = l_cluster->ttl * s_ns;
        }
        if (!l_found) {
            if (g_zyr_global_db_debug_more) log_it(ZYR_LOG_ERROR, "Invalid group or cluster: %s", l_source.c_str());
            continue;
        }
        if (!l_ttl) {
            if (g_zyr_global_db_debug_more) log_it(ZYR_LOG_INFO, "Pinned object with 0 ttl %s", l_source.c_str());
            continue;
        }
        // A copy is due once its remaining life is at most the minimal TTL. With a minimum of 600
        // s and a TTL of 3600 s, that means stamped at least 3000 s ago, leaving about two ticks
        // before expiry. The extra 100 ns only widens the read; the loop repeats the test exactly.
        uint64_t l_limit = l_now + s_minimal_ttl - l_ttl + 100;
        // One read per group: every due record is refreshed with a newer timestamp, so a second
        // read with the same limit would meet only records that are not due, and never end.
        size_t l_count = 0;
        zyr_store_obj_t *l_objs = zyr_global_db_driver_read_obj_below_timestamp(l_pinned, l_limit, &l_count);
        for (size_t i = 0; l_objs && i < l_count; i++) {
            zyr_store_obj_t *l_o = &l_objs[i];
            if (!l_o->key || l_o->timestamp + l_ttl > l_now + s_minimal_ttl) continue;
            zyr_store_obj_t *l_src = zyr_global_db_get_raw_sync(l_source.c_str(), l_o->key);
            // A deletion leaves a record with this flag, which tells it from a source that has
            // merely vanished and must be restored.
            if (l_src && (l_src->flags & ZYR_GLOBAL_DB_RECORD_DEL)) {
                if (g_zyr_global_db_debug_more) {
                    log_it(ZYR_LOG_INFO, "Remove pinned gdb obj %s group, %s key after manually delete",
                           l_source.c_str(), l_o->key);
                    log_it(ZYR_LOG_INFO, "Delete pinned group by source group %s, %s key", l_source.c_str(), l_o->key);
                }
                zyr_global_db_pinned_remove(l_source.c_str(), l_o->key);
            } else if (l_src) {
                // The copy is re-stamped as well, because its own timestamp decides when it is
                // due; otherwise it would come up at every check.
                zyr_global_db_write_local_internal(l_dbi, l_pinned, l_o->key, l_o->value, l_o->value_len,
                                                   ZYR_GLOBAL_DB_RECORD_PINNED, 0, true);
                if (g_zyr_global_db_debug_more)
                    log_it(ZYR_LOG_INFO, "Repin pinned gdb obj %s group, %s key", l_source.c_str(), l_o->key);
                s_write_pinned(l_dbi, l_source.c_str(), l_o->key, l_o->value, l_o->value_len);
            } else {
                if (g_zyr_global_db_debug_more)
                    log_it(ZYR_LOG_INFO, "Can't find source gdb obj %s group, %s key restore them", l_source.c_str(),
                           l_o->key);
                // The copy keeps its old timestamp here, so it is due again at the next check,
                // which re-stamps both if the source is back.
                s_write_pinned(l_dbi, l_source.c_str(), l_o->key, l_o->value, l_o->value_len);
            }
            zyr_store_obj_free(l_src, 1);
        }
        zyr_store_obj_free(l_objs, l_count);
    }
    zyr_list_free_full(l_groups, free);
}
