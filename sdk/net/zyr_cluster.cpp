/*
 * Stream clusters. The registry (two maps: GUUID and mnemonic) sits under one statically
 * initialised read-write lock; each cluster's members sit under the cluster's own lock.
 * Invariant: a registered cluster is in the GUUID map, and in the mnemonic map exactly when it
 * has a mnemonic; a role-only cluster is in neither.
 */
#include "sdk/net/zyr_cluster.h"

#include <stdlib.h>
#include <string.h>

#include <json-c/json.h>

#include <map>
#include <string>

#include "sdk/core/zyr_log.h"
#include "sdk/core/zyr_string.h"
#include "sdk/net/zyr_stream.h"
#include "sdk/net/zyr_stream_ch.h"

#define LOG_TAG "zyr_cluster"

struct zyr_cluster_members {
    std::map<uint64_t, zyr_cluster_member_t *> table;
};

namespace {

struct guuid_less {
    bool operator()(const zyr_guuid_t &a, const zyr_guuid_t &b) const {
        return a.first != b.first ? a.first < b.first : a.second < b.second;
    }
};

pthread_rwlock_t s_clusters_rwlock = PTHREAD_RWLOCK_INITIALIZER;
std::map<zyr_guuid_t, zyr_cluster_t *, guuid_less> s_by_guuid;
std::map<std::string, zyr_cluster_t *> s_by_mnemonic;

void s_member_free(zyr_cluster_member_t *a_member) {
    free(a_member->info);
    free(a_member);
}

// Runs the delete callback and frees every member; the caller holds the members write lock.
void s_members_clear_locked(zyr_cluster_t *a_cluster) {
    for (auto &l_pair : a_cluster->members->table) {
        if (a_cluster->on_member_removed) a_cluster->on_member_removed(l_pair.second, a_cluster->callback_arg);
        s_member_free(l_pair.second);
    }
    a_cluster->members->table.clear();
}

bool s_is_link_member(zyr_cluster_t *a_cluster, zyr_stream_node_addr_t a_addr) {
    return !a_cluster || zyr_cluster_member_find_role(a_cluster, &a_addr) >= 0;
}

}  // namespace

extern "C" zyr_cluster_t *zyr_cluster_new(const char *a_mnemonic, const zyr_guuid_t *a_guuid, int a_type) {
    zyr_return_val_if_fail(a_guuid, nullptr);
    zyr_cluster_t *l_cluster = (zyr_cluster_t *)calloc(1, sizeof(zyr_cluster_t));
    zyr_cluster_members_t *l_members = l_cluster ? new (std::nothrow) zyr_cluster_members_t : nullptr;
    if (!l_members) {
        free(l_cluster);
        log_it(ZYR_LOG_CRITICAL, "Insufficient memory");
        return nullptr;
    }
    pthread_rwlock_init(&l_cluster->member_lock, nullptr);
    l_cluster->members = l_members;
    l_cluster->type = a_type;
    l_cluster->guuid = *a_guuid;
    if (a_type == ZYR_CLUSTER_TYPE_ROLE) return l_cluster;

    const char *l_error = nullptr;
    pthread_rwlock_wrlock(&s_clusters_rwlock);
    if (s_by_guuid.count(*a_guuid)) {
        l_error = "guuid";
        log_it(ZYR_LOG_ERROR, "GUUID %s already in use", zyr_guuid_to_hex_str_(*a_guuid).s);
    } else if (a_mnemonic && s_by_mnemonic.count(a_mnemonic)) {
        l_error = "mnemonic";
        log_it(ZYR_LOG_ERROR, "Mnemonim %s already in use", a_mnemonic);
    } else if (a_mnemonic && !(l_cluster->mnemonic = strdup(a_mnemonic))) {
        l_error = "memory";
        zyr_log_alloc_error();
    } else {
        if (l_cluster->mnemonic) s_by_mnemonic[l_cluster->mnemonic] = l_cluster;
        s_by_guuid[*a_guuid] = l_cluster;
    }
    pthread_rwlock_unlock(&s_clusters_rwlock);
    if (l_error) {
        pthread_rwlock_destroy(&l_cluster->member_lock);
        delete l_members;
        free(l_cluster);
        return nullptr;
    }
    return l_cluster;
}

extern "C" void zyr_cluster_delete(zyr_cluster_t *a_cluster) {
    if (!a_cluster) return;
    pthread_rwlock_wrlock(&s_clusters_rwlock);
    auto l_it = s_by_guuid.find(a_cluster->guuid);
    if (l_it != s_by_guuid.end() && l_it->second == a_cluster) {
        s_by_guuid.erase(l_it);
        if (a_cluster->mnemonic) s_by_mnemonic.erase(a_cluster->mnemonic);
    }
    pthread_rwlock_unlock(&s_clusters_rwlock);
    free(a_cluster->mnemonic);
    pthread_rwlock_wrlock(&a_cluster->member_lock);
    s_members_clear_locked(a_cluster);
    pthread_rwlock_unlock(&a_cluster->member_lock);
    pthread_rwlock_destroy(&a_cluster->member_lock);
    delete a_cluster->members;
    free(a_cluster);
}

extern "C" zyr_cluster_t *zyr_cluster_find(const zyr_guuid_t *a_guuid) {
    if (!a_guuid) return nullptr;
    pthread_rwlock_rdlock(&s_clusters_rwlock);
    auto l_it = s_by_guuid.find(*a_guuid);
    zyr_cluster_t *l_ret = l_it == s_by_guuid.end() ? nullptr : l_it->second;
    pthread_rwlock_unlock(&s_clusters_rwlock);
    return l_ret;
}

extern "C" zyr_cluster_t *zyr_cluster_by_mnemonim(const char *a_mnemonic) {
    zyr_return_val_if_fail(a_mnemonic, nullptr);
    pthread_rwlock_rdlock(&s_clusters_rwlock);
    auto l_it = s_by_mnemonic.find(a_mnemonic);
    zyr_cluster_t *l_ret = l_it == s_by_mnemonic.end() ? nullptr : l_it->second;
    pthread_rwlock_unlock(&s_clusters_rwlock);
    return l_ret;
}

extern "C" zyr_cluster_member_t *zyr_cluster_member_add(zyr_cluster_t *a_cluster, const zyr_stream_node_addr_t *a_addr,
                                                        int a_role, void *a_info) {
    zyr_return_val_if_fail(a_cluster && a_addr, nullptr);
    pthread_rwlock_wrlock(&a_cluster->member_lock);
    if (a_cluster->members->table.count(a_addr->uint64)) {
        pthread_rwlock_unlock(&a_cluster->member_lock);
        log_it(ZYR_LOG_WARNING, "Trying to add member %s but its already present in cluster ",
               zyr_stream_node_addr_to_str_static_(*a_addr).s);
        return nullptr;
    }
    zyr_cluster_member_t *l_member = (zyr_cluster_member_t *)calloc(1, sizeof(zyr_cluster_member_t));
    if (!l_member) {
        pthread_rwlock_unlock(&a_cluster->member_lock);
        zyr_log_alloc_error();
        return nullptr;
    }
    *l_member = {*a_addr, a_role, a_info, a_cluster};
    a_cluster->members->table[a_addr->uint64] = l_member;
    pthread_rwlock_unlock(&a_cluster->member_lock);
    if (a_cluster->on_member_added) a_cluster->on_member_added(l_member, a_cluster->callback_arg);
    return l_member;
}

extern "C" int zyr_cluster_member_delete(zyr_cluster_t *a_cluster, const zyr_stream_node_addr_t *a_addr) {
    zyr_return_val_if_fail(a_cluster && a_addr, -1);
    pthread_rwlock_wrlock(&a_cluster->member_lock);
    auto l_it = a_cluster->members->table.find(a_addr->uint64);
    if (l_it == a_cluster->members->table.end()) {
        pthread_rwlock_unlock(&a_cluster->member_lock);
        return 1;
    }
    zyr_cluster_member_t *l_member = l_it->second;
    if (a_cluster->on_member_removed) a_cluster->on_member_removed(l_member, a_cluster->callback_arg);
    a_cluster->members->table.erase(l_it);
    s_member_free(l_member);
    pthread_rwlock_unlock(&a_cluster->member_lock);
    return 0;
}

extern "C" zyr_cluster_member_t *zyr_cluster_member_find_unsafe(zyr_cluster_t *a_cluster,
                                                                const zyr_stream_node_addr_t *a_addr) {
    zyr_return_val_if_fail(a_cluster && a_addr, nullptr);
    pthread_rwlock_rdlock(&a_cluster->member_lock);
    auto l_it = a_cluster->members->table.find(a_addr->uint64);
    zyr_cluster_member_t *l_ret = l_it == a_cluster->members->table.end() ? nullptr : l_it->second;
    pthread_rwlock_unlock(&a_cluster->member_lock);
    return l_ret;
}

extern "C" int zyr_cluster_member_find_role(zyr_cluster_t *a_cluster, const zyr_stream_node_addr_t *a_addr) {
    zyr_return_val_if_fail(a_cluster && a_addr, -1);
    pthread_rwlock_rdlock(&a_cluster->member_lock);
    auto l_it = a_cluster->members->table.find(a_addr->uint64);
    int l_role = l_it == a_cluster->members->table.end() ? -1 : l_it->second->role;
    pthread_rwlock_unlock(&a_cluster->member_lock);
    return l_role;
}

extern "C" size_t zyr_cluster_members_count(zyr_cluster_t *a_cluster) {
    zyr_return_val_if_fail(a_cluster, 0);
    pthread_rwlock_rdlock(&a_cluster->member_lock);
    size_t l_count = a_cluster->members->table.size();
    pthread_rwlock_unlock(&a_cluster->member_lock);
    return l_count;
}

extern "C" void zyr_cluster_members_register(zyr_cluster_t *a_cluster) {
    if (!a_cluster || !a_cluster->on_member_added) return;
    pthread_rwlock_rdlock(&a_cluster->member_lock);
    for (auto &l_pair : a_cluster->members->table) a_cluster->on_member_added(l_pair.second, a_cluster->callback_arg);
    pthread_rwlock_unlock(&a_cluster->member_lock);
}

extern "C" void zyr_cluster_delete_all_members(zyr_cluster_t *a_cluster) {
    if (!a_cluster) return;
    pthread_rwlock_wrlock(&a_cluster->member_lock);
    s_members_clear_locked(a_cluster);
    pthread_rwlock_unlock(&a_cluster->member_lock);
}

extern "C" zyr_stream_node_addr_t *zyr_cluster_get_all_members_addrs(zyr_cluster_t *a_cluster, size_t *a_count,
                                                                     int a_role) {
    if (a_count) *a_count = 0;
    zyr_return_val_if_fail(a_cluster, nullptr);
    pthread_rwlock_rdlock(&a_cluster->member_lock);
    size_t l_total = a_cluster->members->table.size(), l_n = 0;
    zyr_stream_node_addr_t *l_addrs =
        l_total ? (zyr_stream_node_addr_t *)malloc(l_total * sizeof(zyr_stream_node_addr_t)) : nullptr;
    if (l_total && !l_addrs) zyr_log_alloc_error();
    for (auto &l_pair : a_cluster->members->table)
        if (l_addrs && (a_role == -1 || l_pair.second->role == a_role)) l_addrs[l_n++] = l_pair.second->addr;
    pthread_rwlock_unlock(&a_cluster->member_lock);
    if (!l_n) {
        free(l_addrs);
        return nullptr;
    }
    if (a_count) *a_count = l_n;
    return l_addrs;
}

extern "C" zyr_stream_node_addr_t zyr_cluster_get_random_link(zyr_cluster_t *a_cluster) {
    zyr_stream_node_addr_t l_ret = {0};
    zyr_return_val_if_fail(a_cluster, l_ret);
    pthread_rwlock_rdlock(&a_cluster->member_lock);
    size_t l_n = a_cluster->members->table.size();
    if (l_n) {
        auto l_it = a_cluster->members->table.begin();
        std::advance(l_it, (size_t)rand() % l_n);
        l_ret = l_it->second->addr;
    }
    pthread_rwlock_unlock(&a_cluster->member_lock);
    return l_ret;
}

extern "C" void zyr_cluster_link_delete_from_all(zyr_list_t *a_clusters, const zyr_stream_node_addr_t *a_addr) {
    if (!a_addr) return;
    pthread_rwlock_rdlock(&s_clusters_rwlock);
    zyr_list_t *l_copy = zyr_list_copy(a_clusters);
    for (zyr_list_t *l_it = l_copy; l_it; l_it = l_it->next)
        zyr_cluster_member_delete((zyr_cluster_t *)l_it->data, a_addr);
    zyr_list_free(l_copy);
    pthread_rwlock_unlock(&s_clusters_rwlock);
}

extern "C" void zyr_cluster_broadcast(zyr_cluster_t *a_cluster, char a_ch_id, uint8_t a_type, const void *a_data,
                                      size_t a_size, const zyr_stream_node_addr_t *a_exclude, size_t a_exclude_count) {
    zyr_return_if_fail(a_cluster && (a_data || !a_size));
    pthread_rwlock_rdlock(&a_cluster->member_lock);
    for (auto &l_pair : a_cluster->members->table) {
        bool l_skip = false;
        for (size_t i = 0; a_exclude && i < a_exclude_count && !l_skip; i++)
            l_skip = a_exclude[i].uint64 == l_pair.first;
        if (!l_skip) zyr_stream_ch_pkt_send_by_addr(l_pair.second->addr, (uint8_t)a_ch_id, a_type, a_data, a_size);
    }
    pthread_rwlock_unlock(&a_cluster->member_lock);
}

extern "C" char *zyr_cluster_get_links_info(zyr_cluster_t *a_cluster) {
    static const char s_line[] =
        "--------------------------------------------------------------------------------------\n";  // 86 dashes
    zyr_string_t *l_str = zyr_string_new(nullptr);
    if (!l_str) return nullptr;
    zyr_string_append_printf(l_str, "Link inforamtion for cluster GUUID %s \n",
                             a_cluster ? zyr_guuid_to_hex_str_(a_cluster->guuid).s : "0 (global)");
    zyr_string_append(l_str, " ↑\\↓ |\t\tNode addr\t| \tIP\t  |    Port\t|    Channels  | SeqID\n");
    zyr_string_append(l_str, s_line);
    size_t l_count = 0, l_up = 0, l_down = 0;
    zyr_stream_info_t *l_info = zyr_stream_get_links_info(nullptr, &l_count);
    for (size_t i = 0; l_info && i < l_count; i++) {
        const zyr_stream_info_t *l_i = &l_info[i];
        if (!s_is_link_member(a_cluster, l_i->node_addr)) continue;
        (l_i->is_uplink ? l_up : l_down)++;
        zyr_string_append_printf(l_str, "  %s  | %s\t| %s |    %hu\t|\t%s\t| %llu\n", l_i->is_uplink ? "↑" : "↓",
                                 zyr_stream_node_addr_to_str_static_(l_i->node_addr).s, l_i->remote_addr_str,
                                 l_i->remote_port, l_i->channels, (unsigned long long)l_i->total_packets_sent);
    }
    if (l_info) zyr_stream_delete_links_info(l_info, l_count);
    zyr_string_append(l_str, s_line);
    zyr_string_append_printf(l_str, "Total links: %zu | Uplinks: %zu | Downlinks: %zu\n", l_up + l_down, l_up, l_down);
    return zyr_string_free(l_str, false);
}

extern "C" struct json_object *zyr_cluster_get_links_info_json(zyr_cluster_t *a_cluster) {
    json_object *l_ret = json_object_new_object(), *l_up = json_object_new_array(), *l_down = json_object_new_array();
    bool l_ok = l_ret && l_up && l_down;
    size_t l_count = 0;
    zyr_stream_info_t *l_info = l_ok ? zyr_stream_get_links_info(nullptr, &l_count) : nullptr;
    for (size_t i = 0; l_info && l_ok && i < l_count; i++) {
        const zyr_stream_info_t *l_i = &l_info[i];
        if (!s_is_link_member(a_cluster, l_i->node_addr)) continue;
        json_object *l_link = json_object_new_object();
        l_ok = l_link &&
               !json_object_object_add(l_link, "addr",
                                       json_object_new_string(zyr_stream_node_addr_to_str_static_(l_i->node_addr).s)) &&
               !json_object_object_add(l_link, "ip", json_object_new_string(l_i->remote_addr_str)) &&
               !json_object_object_add(l_link, "port", json_object_new_int(l_i->remote_port)) &&
               !json_object_object_add(l_link, "channel", json_object_new_string(l_i->channels)) &&
               !json_object_object_add(l_link, "total_packets_sent",
                                       json_object_new_uint64(l_i->total_packets_sent)) &&
               !json_object_array_add(l_i->is_uplink ? l_up : l_down, l_link);
        if (!l_ok) json_object_put(l_link);
    }
    if (l_info) zyr_stream_delete_links_info(l_info, l_count);
    if (l_ok) {
        bool l_up_empty = !json_object_array_length(l_up), l_down_empty = !json_object_array_length(l_down);
        if (l_up_empty) json_object_put(l_up);
        if (l_down_empty) json_object_put(l_down);
        json_object_object_add(l_ret, "uplinks", l_up_empty ? nullptr : l_up);
        json_object_object_add(l_ret, "downlinks", l_down_empty ? nullptr : l_down);
        return l_ret;
    }
    zyr_log_alloc_error();
    json_object_put(l_up);
    json_object_put(l_down);
    json_object_put(l_ret);
    return nullptr;
}
