/*
 * Global-database clusters: a group mask bound to a links cluster (announcements and
 * synchronisation), a role cluster (write roles), a time-to-live and local notifiers. The
 * instance's list is changed only at start-up and when a network goes away. Every lookup in it
 * and every use of a cluster found there holds a zyr_global_db_clusters_use (a shared lock), and
 * adding or deleting a cluster takes the same lock exclusively: a delete waits for the users in
 * flight. The channel notifier of a synchronisation link may outlive its cluster; it touches the
 * cluster only while it is still listed.
 */
#include <stdlib.h>
#include <string.h>
#include <time.h>

#include <mutex>
#include <new>
#include <set>
#include <shared_mutex>
#include <string>

#include "sdk/core/zyr_clock.h"
#include "sdk/core/zyr_common.h"
#include "sdk/core/zyr_log.h"
#include "sdk/core/zyr_time.h"
#include "sdk/io/zyr_events.h"
#include "sdk/net/global_db/zyr_global_db.h"
#include "sdk/net/global_db/zyr_global_db_internal.h"
#include "sdk/net/zyr_gossip.h"
#include "sdk/net/zyr_link_manager.h"
#include "sdk/net/zyr_stream.h"
#include "sdk/net/zyr_stream_ch.h"

#define LOG_TAG "zyr_global_db_cluster"

struct zyr_global_db_notifier {
    zyr_global_db_notifier_t callback;
    void *arg;
    zyr_global_db_notifier *prev, *next;
};

namespace {

constexpr char s_gdb_ch_id = 'D';
constexpr size_t s_group_name_max = 32749;

struct sync_timer_t {
    zyr_global_db_cluster_t *cluster = nullptr;
    bool stop = false;
    // The links cluster's members that were sent this cluster's start since they joined.
    std::set<uint64_t> greeted;
};

struct notify_job_t {
    zyr_global_db_notifier_t callback;
    void *arg;
    zyr_store_obj_t *obj;
};

uint64_t s_now_s() { return (uint64_t)zyr_clock_wall_s(); }

// Shared by the users of clusters, exclusive for adding and deleting one.
std::shared_mutex s_clusters_lock;
thread_local unsigned t_clusters_use_depth = 0;

bool s_notify_job(void *a_arg) {
    notify_job_t *l_job = (notify_job_t *)a_arg;
    l_job->callback(l_job->obj, l_job->arg);
    zyr_store_obj_free(l_job->obj, 1);
    free(l_job);
    return false;
}

void s_ch_in_pkt_callback(zyr_stream_ch_t *, uint8_t a_type, const void *a_data, size_t a_size, void *a_arg) {
    zyr_global_db_cluster_t *l_cluster = (zyr_global_db_cluster_t *)a_arg;
    zyr_return_if_fail(l_cluster);
    if (g_zyr_global_db_debug_more)
        log_it(ZYR_LOG_DEBUG, "Got packet with message type %hhu size %zu", a_type, a_size);
    if (a_type != 3 || a_size <= 6 || !a_data) return;
    const char *l_name = (const char *)a_data + 6;
    if (!memchr(l_name, 0, a_size - 6)) return;
    zyr_global_db_instance_t *l_dbi = zyr_global_db_instance_get_default();
    // The cluster may be gone already: it is touched only when still listed.
    zyr_global_db_clusters_use l_use;
    if (zyr_global_db_cluster_by_group(l_dbi, l_name) == l_cluster) {
        // Also written by the sync timer, both holding the lock shared only.
        __atomic_store_n(&l_cluster->last_activity, s_now_s(), __ATOMIC_RELAXED);
        if (g_zyr_global_db_debug_more)
            log_it(ZYR_LOG_NOTICE, "Last activity for cluster %s was renewed", l_cluster->group_mask);
    }
}

// The stored groups that belong to the cluster (its mask may match groups another cluster
// takes first, or that a cluster of one group does not take at all). The caller holds a
// zyr_global_db_clusters_use; zyr_list_free_full(list, free).
zyr_list_t *s_groups_of(zyr_global_db_cluster_t *a_cluster) {
    zyr_list_t *l_groups = zyr_global_db_driver_get_groups_by_mask(a_cluster->group_mask), *l_own = nullptr;
    for (zyr_list_t *l_it = l_groups; l_it; l_it = l_it->next)
        if (zyr_global_db_cluster_by_group(a_cluster->instance, (const char *)l_it->data) == a_cluster) {
            l_own = zyr_list_append(l_own, l_it->data);
            l_it->data = nullptr;
        }
    zyr_list_free_full(l_groups, free);
    return l_own;
}

// Sends the link a start of the group (from its first record).
void s_send_start(zyr_stream_node_addr_t a_link, const char *a_group) {
    size_t l_len = strlen(a_group);
    if (l_len >= s_group_name_max) return;
    std::string l_pkt(16 + 2 + l_len + 1, '\0');
    uint16_t l_len16 = (uint16_t)(l_len + 1);
    memcpy(&l_pkt[16], &l_len16, 2);
    memcpy(&l_pkt[18], a_group, l_len);
    zyr_global_db_ch_start_sent_internal(a_link, a_group);
    zyr_stream_ch_pkt_send_by_addr(a_link, s_gdb_ch_id, 0, l_pkt.data(), l_pkt.size());
    if (g_zyr_global_db_debug_more)
        log_it(ZYR_LOG_INFO, "OUT: GLOBAL_DB_SYNC_START packet for group %s from first record", a_group);
}

// Sends the link a start for every group of the cluster that holds a record.
void s_send_starts(zyr_stream_node_addr_t a_link, zyr_list_t *a_groups) {
    for (zyr_list_t *l_it = a_groups; l_it; l_it = l_it->next) {
        const char *l_group = (const char *)l_it->data;
        if (zyr_global_db_driver_count(l_group, c_zyr_global_db_driver_hash_blank, true))
            s_send_start(a_link, l_group);
    }
}

// A member that joined the links cluster since the last step is sent the cluster's start at
// once, so a node that comes back (a restart, a new link) catches up on what it missed without
// waiting to be drawn as some node's synchronisation link.
void s_greet_new_members(sync_timer_t *a_timer) {
    zyr_global_db_cluster_t *l_cluster = a_timer->cluster;
    size_t l_count = 0;
    zyr_stream_node_addr_t *l_addrs = zyr_cluster_get_all_members_addrs(l_cluster->links_cluster, &l_count, -1);
    std::set<uint64_t> l_now;
    zyr_list_t *l_groups = nullptr;
    bool l_groups_read = false;
    for (size_t i = 0; i < l_count; i++) {
        l_now.insert(l_addrs[i].uint64);
        if (a_timer->greeted.count(l_addrs[i].uint64) || l_addrs[i].uint64 == g_node_addr.uint64) continue;
        if (!l_groups_read) {
            l_groups = s_groups_of(l_cluster);
            l_groups_read = true;
        }
        s_send_starts(l_addrs[i], l_groups);
        a_timer->greeted.insert(l_addrs[i].uint64);
    }
    free(l_addrs);
    zyr_list_free_full(l_groups, free);
    for (auto it = a_timer->greeted.begin(); it != a_timer->greeted.end();)
        it = l_now.count(*it) ? std::next(it) : a_timer->greeted.erase(it);
}

bool s_gdb_cluster_sync_timer_callback(void *a_arg) {
    sync_timer_t *l_timer = (sync_timer_t *)a_arg;
    // A repeating processing-thread timer cannot be cancelled: once its cluster is gone the
    // record stays behind, marked stopped, and every tick returns at once, until the threads
    // end and release it (s_sync_timer_free). The mark is set under the exclusive lock, so a
    // tick that passed it keeps the cluster until it ends.
    zyr_global_db_clusters_use l_use;
    if (l_timer->stop) return false;
    zyr_global_db_cluster_t *l_cluster = l_timer->cluster;
    zyr_global_db_memory_settle_internal();
    s_greet_new_members(l_timer);
    if (l_cluster->sync_state == 0) {
        zyr_stream_node_addr_t l_link = zyr_cluster_get_random_link(l_cluster->links_cluster);
        if (!l_link.uint64) return true;
        zyr_list_t *l_groups = s_groups_of(l_cluster);
        if (l_groups) {
            l_cluster->sync_link = l_link;
            zyr_stream_ch_add_notifier(&l_link, s_gdb_ch_id, 0, s_ch_in_pkt_callback, l_cluster);
            s_send_starts(l_link, l_groups);
            zyr_list_free_full(l_groups, free);
        }
        l_cluster->sync_state = 1;
        __atomic_store_n(&l_cluster->last_activity, s_now_s(), __ATOMIC_RELAXED);
    } else if (s_now_s() - __atomic_load_n(&l_cluster->last_activity, __ATOMIC_RELAXED) >
               l_cluster->instance->sync_idle_time) {
        l_cluster->sync_state = 0;
        if (l_cluster->sync_link.uint64)
            zyr_stream_ch_del_notifier(&l_cluster->sync_link, s_gdb_ch_id, 0, s_ch_in_pkt_callback, l_cluster);
        l_cluster->sync_link.uint64 = 0;
    }
    return true;
}

// Run by zyr_proc_thread_deinit, when no tick can run any more. A cluster still listed then (the
// threads ended before the database) forgets its timer, so that its delete leaves the freed
// record alone.
void s_sync_timer_free(void *a_arg) {
    sync_timer_t *l_timer = (sync_timer_t *)a_arg;
    {
        std::unique_lock l_lock(s_clusters_lock, std::defer_lock);
        if (!t_clusters_use_depth) l_lock.lock();
        if (!l_timer->stop) l_timer->cluster->sync_timer = nullptr;
    }
    delete l_timer;
}

void s_link_added(zyr_cluster_member_t *a_member, void *) { zyr_link_manager_add_links_cluster(a_member); }
void s_link_removed(zyr_cluster_member_t *a_member, void *) { zyr_link_manager_remove_links_cluster(a_member); }
void s_static_added(zyr_cluster_member_t *a_member, void *a_arg) {
    zyr_link_manager_add_static_links_cluster(a_member, (zyr_cluster_t *)a_arg);
}
void s_static_removed(zyr_cluster_member_t *a_member, void *a_arg) {
    zyr_link_manager_remove_static_links_cluster(a_member, (zyr_cluster_t *)a_arg);
}

}  // namespace

zyr_global_db_clusters_use::zyr_global_db_clusters_use() {
    if (!t_clusters_use_depth++) s_clusters_lock.lock_shared();
}

zyr_global_db_clusters_use::~zyr_global_db_clusters_use() {
    if (!--t_clusters_use_depth) s_clusters_lock.unlock_shared();
}

extern "C" zyr_global_db_cluster_t *zyr_global_db_cluster_add(zyr_global_db_instance_t *a_dbi, const char *a_mnemonic,
                                                              zyr_guuid_t a_guuid, const char *a_group_mask,
                                                              uint64_t a_ttl, bool a_owner_may_overwrite,
                                                              int a_nonmember_role, int a_links_type) {
    if (!a_dbi || !a_group_mask) return nullptr;
    if (t_clusters_use_depth) {  // the exclusive lock would wait on this thread's own use
        log_it(ZYR_LOG_ERROR, "Can't add GlobalDB cluster for group mask %s while using clusters", a_group_mask);
        return nullptr;
    }
    std::unique_lock l_lock(s_clusters_lock);
    for (zyr_global_db_cluster_t *l_c = a_dbi->clusters; l_c; l_c = l_c->next)
        if (!strcmp(l_c->group_mask, a_group_mask)) {
            log_it(ZYR_LOG_WARNING, "Group mask '%s' already present in the list, ignore it", a_group_mask);
            return nullptr;
        }
    zyr_cluster_t *l_links = a_mnemonic ? zyr_cluster_by_mnemonim(a_mnemonic) : nullptr;
    bool l_links_created = !l_links;
    if (!l_links && !(l_links = zyr_cluster_new(a_mnemonic, &a_guuid, a_links_type))) {
        log_it(ZYR_LOG_ERROR, "Can't create links cluster");
        return nullptr;
    }
    zyr_guuid_t l_role_guuid = {UINT64_MAX, UINT64_MAX};
    zyr_cluster_t *l_roles = zyr_cluster_new(nullptr, &l_role_guuid, ZYR_CLUSTER_TYPE_ROLE);
    if (!l_roles) {
        log_it(ZYR_LOG_ERROR, "Can't create role cluster");
        if (l_links_created) zyr_cluster_delete(l_links);
        return nullptr;
    }
    if (l_links->type == ZYR_CLUSTER_TYPE_EMBEDDED || l_links->type == ZYR_CLUSTER_TYPE_AUTONOMIC) {
        l_links->on_member_added = s_link_added;
        l_links->on_member_removed = s_link_removed;
    }
    zyr_global_db_cluster_t *l_cluster = (zyr_global_db_cluster_t *)calloc(1, sizeof(zyr_global_db_cluster_t));
    if (!l_cluster || !(l_cluster->group_mask = strdup(a_group_mask))) {
        zyr_log_alloc_error();
        free(l_cluster);
        zyr_cluster_delete(l_roles);
        if (l_links_created) zyr_cluster_delete(l_links);
        return nullptr;
    }
    l_cluster->links_cluster = l_links;
    l_cluster->links_cluster_owned = l_links_created;
    l_cluster->role_cluster = l_roles;
    l_cluster->ttl = a_dbi->ttl_limit && (!a_ttl || a_ttl > a_dbi->ttl_limit) ? a_dbi->ttl_limit : a_ttl;
    l_cluster->nonmember_role = a_nonmember_role;
    l_cluster->owner_may_overwrite = a_owner_may_overwrite;
    l_cluster->instance = a_dbi;
    l_cluster->link_manager = zyr_link_manager_get_default();
    zyr_global_db_cluster_t **l_tail = &a_dbi->clusters;
    while (*l_tail) {
        l_cluster->prev = *l_tail;
        l_tail = &(*l_tail)->next;
    }
    *l_tail = l_cluster;
    if (!a_mnemonic || strcmp(a_mnemonic, "local")) {
        sync_timer_t *l_timer = new (std::nothrow) sync_timer_t;
        if (l_timer) {
            l_timer->cluster = l_cluster;
            if (zyr_proc_thread_timer_add_pri_free(nullptr, s_gdb_cluster_sync_timer_callback, l_timer, 1000, false,
                                                   ZYR_QUEUE_MSG_PRIORITY_NORMAL, s_sync_timer_free))
                delete l_timer;  // no processing thread (the wallet): no synchronisation
            else
                l_cluster->sync_timer = l_timer;
        }
    }
    log_it(ZYR_LOG_INFO, "Successfully added GlobalDB cluster ID %s for group mask %s, TTL %s",
           zyr_guuid_to_hex_str_(a_guuid).s, a_group_mask,
           l_cluster->ttl ? std::to_string(l_cluster->ttl).c_str() : "unlimited");
    return l_cluster;
}

extern "C" zyr_cluster_t *zyr_global_db_cluster_delete(zyr_global_db_cluster_t *a_cluster) {
    if (!a_cluster) return nullptr;
    if (t_clusters_use_depth) {  // the exclusive lock would wait on this thread's own use
        log_it(ZYR_LOG_ERROR, "GlobalDB cluster %s deleted while clusters are in use, left allocated",
               a_cluster->group_mask);
        return nullptr;
    }
    // Waits for every apply, timer tick and channel callback still using a cluster.
    std::unique_lock l_lock(s_clusters_lock);
    if (a_cluster->sync_timer) ((sync_timer_t *)a_cluster->sync_timer)->stop = true;
    if (a_cluster->instance) zyr_cluster_delete(a_cluster->role_cluster);
    free(a_cluster->group_mask);
    while (a_cluster->notifiers) {
        zyr_global_db_notifier *l_next = a_cluster->notifiers->next;
        free(a_cluster->notifiers);
        a_cluster->notifiers = l_next;
    }
    if (a_cluster->instance) {
        if (a_cluster->prev)
            a_cluster->prev->next = a_cluster->next;
        else
            a_cluster->instance->clusters = a_cluster->next;
        if (a_cluster->next) a_cluster->next->prev = a_cluster->prev;
    }
    // A links cluster it made passes to a cluster still listed that shares it, under the same
    // lock as the list: a walk after the unlock would race with the users and with other deletes.
    zyr_cluster_t *l_links = a_cluster->links_cluster_owned ? a_cluster->links_cluster : nullptr;
    for (zyr_global_db_cluster_t *l_c = a_cluster->instance && l_links ? a_cluster->instance->clusters : nullptr; l_c;
         l_c = l_c->next)
        if (l_c->links_cluster == l_links) {
            l_c->links_cluster_owned = true;
            l_links = nullptr;
            break;
        }
    free(a_cluster);
    return l_links;
}

extern "C" zyr_cluster_member_t *zyr_global_db_cluster_member_add(zyr_global_db_cluster_t *a_cluster,
                                                                  const zyr_stream_node_addr_t *a_addr, int a_role) {
    if (!a_cluster || !a_addr) {
        log_it(ZYR_LOG_ERROR, "Invalid argument with cluster member adding");
        return nullptr;
    }
    if (a_addr->uint64 == g_node_addr.uint64) {
        if (a_cluster->links_cluster->type == ZYR_CLUSTER_TYPE_AUTONOMIC) {
            a_cluster->role_cluster->on_member_added = s_static_added;
            a_cluster->role_cluster->on_member_removed = s_static_removed;
            a_cluster->role_cluster->callback_arg = a_cluster->links_cluster;
        }
        zyr_cluster_members_register(a_cluster->role_cluster);
    }
    return zyr_cluster_member_add(a_cluster->role_cluster, a_addr, a_role, nullptr);
}

extern "C" zyr_global_db_cluster_t *zyr_global_db_cluster_by_group(zyr_global_db_instance_t *a_dbi,
                                                                   const char *a_group) {
    if (!a_dbi || !a_group) return nullptr;
    for (zyr_global_db_cluster_t *l_c = a_dbi->clusters; l_c; l_c = l_c->next)
        if (l_c->group_only ? !strcmp(a_group, l_c->group_mask) : zyr_global_db_group_match_mask(a_group, l_c->group_mask))
            return l_c;
    return nullptr;
}

extern "C" size_t zyr_global_db_cluster_catch_up(zyr_global_db_instance_t *a_dbi, const char *a_group) {
    if (!a_dbi || !a_group) return 0;
    zyr_global_db_clusters_use l_use;
    zyr_global_db_cluster_t *l_cluster = zyr_global_db_cluster_by_group(a_dbi, a_group);
    if (!l_cluster) return 0;
    size_t l_count = 0, l_asked = 0;
    zyr_stream_node_addr_t *l_addrs = zyr_cluster_get_all_members_addrs(l_cluster->links_cluster, &l_count, -1);
    for (size_t i = 0; i < l_count; i++)
        if (l_addrs[i].uint64 != g_node_addr.uint64) {
            s_send_start(l_addrs[i], a_group);
            l_asked++;
        }
    free(l_addrs);
    return l_asked;
}

extern "C" void zyr_global_db_cluster_gossip_hash(const zyr_store_obj_t *a_obj, uint8_t a_out[32]) {
    zyr_global_db_driver_hash_t l_hash = zyr_global_db_driver_hash_get(a_obj);
    memcpy(a_out, &l_hash, sizeof(l_hash));
    memset(a_out + sizeof(l_hash), 0, 32 - sizeof(l_hash));
}

extern "C" void zyr_global_db_cluster_broadcast(zyr_global_db_cluster_t *a_cluster, const zyr_store_obj_t *a_obj) {
    if (!a_cluster || !a_obj) return;
    zyr_global_db_pkt_t *l_pkt = zyr_global_db_pkt_serialize(a_obj);
    if (!l_pkt) return;
    uint8_t l_hash[32];
    zyr_global_db_cluster_gossip_hash(a_obj, l_hash);
    zyr_gossip_msg_issue(a_cluster->links_cluster, s_gdb_ch_id, l_pkt, zyr_global_db_pkt_get_size(l_pkt), l_hash);
    free(l_pkt);
}

extern "C" int zyr_global_db_cluster_add_notify(zyr_global_db_cluster_t *a_cluster, zyr_global_db_notifier_t a_cb,
                                                void *a_arg) {
    zyr_return_val_if_fail(a_cluster && a_cb, -1);
    zyr_global_db_notifier *l_n = (zyr_global_db_notifier *)calloc(1, sizeof(zyr_global_db_notifier));
    if (!l_n) {
        zyr_log_alloc_error();
        return -3;
    }
    l_n->callback = a_cb;
    l_n->arg = a_arg;
    zyr_global_db_notifier **l_tail = &a_cluster->notifiers;
    while (*l_tail) {
        l_n->prev = *l_tail;
        l_tail = &(*l_tail)->next;
    }
    *l_tail = l_n;
    return 0;
}

extern "C" void zyr_global_db_cluster_notify(zyr_global_db_cluster_t *a_cluster, const zyr_store_obj_t *a_obj) {
    if (!a_cluster || !a_obj) return;
    for (zyr_global_db_notifier *l_n = a_cluster->notifiers; l_n; l_n = l_n->next) {
        notify_job_t *l_job = (notify_job_t *)calloc(1, sizeof(notify_job_t));
        zyr_store_obj_t *l_copy = l_job ? zyr_store_obj_copy_ext(a_obj, l_n, sizeof(*l_n)) : nullptr;
        if (!l_copy) {
            free(l_job);
            zyr_log_alloc_error();
            continue;
        }
        *l_job = {l_n->callback, l_n->arg, l_copy};
        if (zyr_proc_thread_callback_add_pri(nullptr, s_notify_job, l_job, ZYR_QUEUE_MSG_PRIORITY_LOW)) {
            zyr_store_obj_free(l_copy, 1);
            free(l_job);
        }
    }
}

extern "C" bool zyr_global_db_ch_check_store_obj(const zyr_store_obj_t *a_obj, zyr_stream_node_addr_t a_sender) {
    zyr_return_val_if_fail(a_obj && a_obj->group, false);
    const char *l_key = a_obj->key ? a_obj->key : "";
    if (!zyr_global_db_pkt_check_sign_crc(a_obj)) {
        log_it(ZYR_LOG_WARNING, "Global DB record packet sign verify or CRC check error for group %s and key %s",
               a_obj->group, l_key);
        return false;
    }
    if (g_zyr_global_db_debug_more && g_zyr_log_level <= ZYR_LOG_DEBUG) {
        char l_ts[64] = "";
        zyr_nanotime_to_str_rfc822(l_ts, sizeof(l_ts), a_obj->timestamp);
        log_it(ZYR_LOG_DEBUG,
               "Unpacked object: type='%c', group=\"%s\" key=\"%s\" timestamp=\"%s\" value_len=%zu signer_addr=%s",
               (a_obj->flags & ZYR_GLOBAL_DB_RECORD_DEL) ? 'd' : 'a', a_obj->group, l_key, l_ts, a_obj->value_len,
               a_obj->sign ? zyr_stream_node_addr_to_str_static_(zyr_stream_node_addr_from_sign(a_obj->sign)).s
                           : "UNSIGNED");
    }
    zyr_global_db_clusters_use l_use;
    zyr_global_db_cluster_t *l_cluster = zyr_global_db_cluster_by_group(zyr_global_db_instance_get_default(),
                                                                        a_obj->group);
    if (!l_cluster) {
        log_it(ZYR_LOG_ERROR, "Cluster for group %s not found", a_obj->group);
        return false;
    }
    // A record always comes from a known node: an unknown (zero) sender is never a member.
    if (a_sender.uint64 && zyr_cluster_member_find_role(l_cluster->links_cluster, &a_sender) >= 0) return true;
    log_it(ZYR_LOG_WARNING, "Node with addr %s is not a member of cluster %s",
           zyr_stream_node_addr_to_str_static_(a_sender).s,
           l_cluster->links_cluster->mnemonic ? l_cluster->links_cluster->mnemonic : l_cluster->group_mask);
    return false;
}
