/*
 * Link manager: the link table keyed by node address, the registered networks, the periodic
 * update that asks networks short of links for more, and the hot list of recently tried nodes
 * kept in the global database. Table and network list sit under the links lock.
 */
#include "sdk/net/zyr_link_manager.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <pthread.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>

#include <map>
#include <string>
#include <vector>

#include "sdk/core/zyr_config.h"
#include "sdk/core/zyr_log.h"
#include "sdk/io/zyr_events.h"
#include "sdk/net/global_db/zyr_global_db.h"
#include "sdk/net/zyr_stream.h"

#define LOG_TAG "zyr_link_manager"

namespace {

struct net_t {
    bool active;
    uint64_t id;
    uint32_t links_count;
    uint32_t min_links;
    zyr_list_t *link_clusters;  // first: the network's link cluster
};

const char s_heated_group_local_prefix[] = "local.nodes.heated.0x";
const char s_active_channels[] = "RCGEND";

bool s_list_has(zyr_list_t *a_list, const void *a_data) {
    for (; a_list; a_list = a_list->next)
        if (a_list->data == a_data) return true;
    return false;
}

}  // namespace

struct zyr_link_manager {
    bool active;
    uint32_t max_attempts;
    uint32_t reconnect_delay;
    std::map<uint64_t, net_t> nets;
    std::map<uint64_t, zyr_link_t *> links;
    pthread_rwlock_t lock;
    zyr_link_manager_callbacks_t callbacks;
    bool debug_more;
    uint64_t update_period_ms;
    bool wakeup_mode;
};

namespace {

zyr_link_manager_t *s_link_manager = nullptr;
zyr_proc_thread_t *s_query_thread = nullptr;

net_t *s_net_find(uint64_t a_id) {
    if (!s_link_manager || !a_id) return nullptr;
    auto l_it = s_link_manager->nets.find(a_id);
    if (l_it == s_link_manager->nets.end()) {
        log_it(ZYR_LOG_WARNING, "Net ID 0x%016llx is not registered", (unsigned long long)a_id);
        return nullptr;
    }
    return &l_it->second;
}

std::string s_heated_group(uint64_t a_net_id) {
    char l_buf[64];
    snprintf(l_buf, sizeof(l_buf), "%s%016llx", s_heated_group_local_prefix, (unsigned long long)a_net_id);
    return l_buf;
}

// The host must be a literal or resolvable address other than an unspecified, broadcast or
// loopback one: a link to ourselves through such an address would loop back into this node.
bool s_uplink_addr_ok(const char *a_host) {
    struct in_addr l_v4;
    struct in6_addr l_v6;
    if (inet_pton(AF_INET, a_host, &l_v4) == 1) {
        uint32_t l_a = ntohl(l_v4.s_addr);
        return l_a != INADDR_ANY && l_a != INADDR_BROADCAST && (l_a >> 24) != 127;
    }
    if (inet_pton(AF_INET6, a_host, &l_v6) == 1)
        return !IN6_IS_ADDR_UNSPECIFIED(&l_v6) && !IN6_IS_ADDR_LOOPBACK(&l_v6) &&
               !(IN6_IS_ADDR_V4MAPPED(&l_v6) && l_v6.s6_addr[12] == 127);
    return false;  // names are not resolved here: the uplink must be given as an address
}

void s_link_free(zyr_link_t *a_link) {
    zyr_list_free(a_link->active_clusters);
    zyr_list_free(a_link->static_clusters);
    zyr_list_free(a_link->networks);
    if (a_link->client) zyr_client_delete_mt(a_link->client);
    free(a_link);
}

void s_client_error_callback(zyr_client_t *, bool) {}

struct update_req_t {
    zyr_stream_node_addr_t addr;
    char *host;
    uint16_t port;
};

bool s_link_update_callback(void *a_arg) {
    update_req_t *l_req = (update_req_t *)a_arg;
    if (s_link_manager) {
        pthread_rwlock_wrlock(&s_link_manager->lock);
        auto l_it = s_link_manager->links.find(l_req->addr.uint64);
        const auto l_addr_text = zyr_stream_node_addr_to_str_static_(l_req->addr); // a value: keep it alive
        const char *l_addr = l_addr_text.s;
        if (l_it == s_link_manager->links.end())
            log_it(ZYR_LOG_ERROR, "Can't update state of non-managed link %s", l_addr);
        else if (!l_it->second->client)
            log_it(ZYR_LOG_ERROR, "Can't update state of non-client link %s", l_addr);
        else if (l_it->second->state != ZYR_LINK_STATE_DISCONNECTED) {
            log_it(ZYR_LOG_ERROR, "Can't update state of connected link %s", l_addr);
            l_it->second->connect_on_update = 0;
        } else {
            zyr_link_t *l_link = l_it->second;
            zyr_client_set_uplink_unsafe(l_link->client, &l_req->addr, l_req->host, l_req->port);
            zyr_client_set_is_always_reconnect(l_link->client, false);
            zyr_client_set_active_channels_unsafe(l_link->client, s_active_channels);
            log_it(ZYR_LOG_INFO, "Validate link to node %s with address %s : %d", l_addr, l_req->host, l_req->port);
        }
        pthread_rwlock_unlock(&s_link_manager->lock);
    }
    free(l_req->host);
    free(l_req);
    return false;
}

bool s_update_states(void *) {
    zyr_link_manager_t *l_lm = s_link_manager;
    if (!l_lm || !l_lm->active) return true;
    l_lm->wakeup_mode = !l_lm->wakeup_mode;
    if (l_lm->wakeup_mode) return true;  // the link pass belongs to the connecting client code
    std::vector<uint64_t> l_short;
    pthread_rwlock_wrlock(&l_lm->lock);
    for (auto &l_pair : l_lm->nets) {
        net_t &l_net = l_pair.second;
        if (!l_net.active || !l_net.link_clusters) continue;
        l_net.links_count = (uint32_t)zyr_cluster_members_count((zyr_cluster_t *)l_net.link_clusters->data);
        if (l_net.links_count < l_net.min_links) l_short.push_back(l_net.id);
    }
    pthread_rwlock_unlock(&l_lm->lock);
    for (uint64_t l_id : l_short)
        if (l_lm->callbacks.link_request) l_lm->callbacks.link_request(l_id);
    return true;
}

}  // namespace

extern "C" zyr_link_manager_t *zyr_link_manager_new(const zyr_link_manager_callbacks_t *a_callbacks) {
    if (!a_callbacks || !a_callbacks->fill_net_info) {
        log_it(ZYR_LOG_WARNING, "Needed link manager callbacks not filled");
        return nullptr;
    }
    if (!a_callbacks->link_request) log_it(ZYR_LOG_WARNING, "Link manager link_request callback is NULL");
    zyr_link_manager_t *l_lm = new (std::nothrow) zyr_link_manager_t();
    if (!l_lm) {
        zyr_log_alloc_error();
        return nullptr;
    }
    pthread_rwlock_init(&l_lm->lock, nullptr);
    l_lm->callbacks = *a_callbacks;
    l_lm->max_attempts = (uint32_t)_zyr_config_get_item_uint(g_config, "link_manager", "max_attempts_num", 1);
    l_lm->reconnect_delay = (uint32_t)_zyr_config_get_item_uint(g_config, "link_manager", "reconnect_delay", 20);
    l_lm->debug_more = zyr_config_get_item_bool_default(g_config, "link_manager", "debug_more", false);
    l_lm->update_period_ms = (uint32_t)_zyr_config_get_item_uint(g_config, "link_manager", "timer_update_states", 5000);
    return l_lm;
}

extern "C" int zyr_link_manager_init(const zyr_link_manager_callbacks_t *a_callbacks) {
    if (s_link_manager) {
        log_it(ZYR_LOG_WARNING, "Link manager actualy inited");
        return -2;
    }
    if (!(s_query_thread = zyr_proc_thread_get_auto())) {
        log_it(ZYR_LOG_ERROR, "Can't choose query thread on link manager");
        return -1;
    }
    zyr_link_manager_t *l_lm = zyr_link_manager_new(a_callbacks);
    if (!l_lm) {
        log_it(ZYR_LOG_ERROR, "Default link manager not inited");
        return -2;
    }
    if (zyr_proc_thread_timer_add_pri(s_query_thread, s_update_states, nullptr, l_lm->update_period_ms, false,
                                      ZYR_QUEUE_MSG_PRIORITY_NORMAL)) {
        log_it(ZYR_LOG_ERROR, "Can't activate timer on link manager");
        pthread_rwlock_destroy(&l_lm->lock);
        delete l_lm;
        return -3;
    }
    s_link_manager = l_lm;
    zyr_list_t *l_groups = zyr_global_db_driver_get_groups_by_mask(s_heated_group_local_prefix);
    for (zyr_list_t *l_it = l_groups; l_it; l_it = l_it->next) zyr_global_db_erase_table_sync((const char *)l_it->data);
    zyr_list_free_full(l_groups, free);
    l_lm->active = true;
    return 0;
}

extern "C" zyr_link_manager_t *zyr_link_manager_get_default(void) { return s_link_manager; }

extern "C" void zyr_link_manager_deinit(void) {
    zyr_link_manager_t *l_lm = s_link_manager;
    if (!l_lm) return;
    l_lm->active = false;
    pthread_rwlock_wrlock(&l_lm->lock);
    for (auto &l_pair : l_lm->links) s_link_free(l_pair.second);
    l_lm->links.clear();
    for (auto &l_pair : l_lm->nets) zyr_list_free(l_pair.second.link_clusters);
    l_lm->nets.clear();
    pthread_rwlock_unlock(&l_lm->lock);
    // The repeating update stays registered on its thread and finds no manager from now on.
    s_link_manager = nullptr;
    pthread_rwlock_destroy(&l_lm->lock);
    delete l_lm;
}

extern "C" int zyr_link_manager_add_net(uint64_t a_net_id, zyr_cluster_t *a_link_cluster, uint32_t a_min_links) {
    if (!s_link_manager || !a_net_id) return -2;
    if (!a_link_cluster) return -3;
    pthread_rwlock_wrlock(&s_link_manager->lock);
    int l_rc = 0;
    if (s_link_manager->nets.count(a_net_id)) {
        l_rc = -3;
    } else {
        zyr_list_t *l_clusters = zyr_list_append(nullptr, a_link_cluster);
        if (!l_clusters)
            l_rc = -4;
        else
            s_link_manager->nets[a_net_id] = {false, a_net_id, 0, a_min_links, l_clusters};
    }
    pthread_rwlock_unlock(&s_link_manager->lock);
    return l_rc;
}

extern "C" bool zyr_link_manager_get_net_condition(uint64_t a_net_id) {
    net_t *l_net = s_net_find(a_net_id);
    return l_net && l_net->active;
}

extern "C" void zyr_link_manager_set_net_condition(uint64_t a_net_id, bool a_active) {
    net_t *l_net = s_net_find(a_net_id);
    if (!l_net || l_net->active == a_active) return;
    l_net->active = a_active;
    for (zyr_list_t *l_it = l_net->link_clusters; l_it; l_it = l_it->next) {
        zyr_cluster_t *l_cluster = (zyr_cluster_t *)l_it->data;
        l_cluster->status = a_active ? 1 : 0;
        if (!a_active) zyr_cluster_delete_all_members(l_cluster);
    }
    if (a_active) return;
    pthread_rwlock_wrlock(&s_link_manager->lock);
    for (auto l_it = s_link_manager->links.begin(); l_it != s_link_manager->links.end();) {
        zyr_link_t *l_link = l_it->second;
        l_link->networks = zyr_list_remove(l_link->networks, l_net);
        if (!l_link->networks) {
            s_link_free(l_link);
            l_it = s_link_manager->links.erase(l_it);
        } else {
            ++l_it;
        }
    }
    pthread_rwlock_unlock(&s_link_manager->lock);
}

extern "C" size_t zyr_link_manager_links_count(uint64_t a_net_id) {
    net_t *l_net = s_net_find(a_net_id);
    return l_net && l_net->link_clusters ? zyr_cluster_members_count((zyr_cluster_t *)l_net->link_clusters->data) : 0;
}

extern "C" size_t zyr_link_manager_required_links_count(uint64_t a_net_id) {
    net_t *l_net = s_net_find(a_net_id);
    return l_net ? l_net->min_links : 0;
}

extern "C" size_t zyr_link_manager_needed_links_count(uint64_t a_net_id) {
    net_t *l_net = s_net_find(a_net_id);
    return l_net && l_net->links_count < l_net->min_links ? l_net->min_links - l_net->links_count : 0;
}

extern "C" int zyr_link_manager_add_net_associate(uint64_t a_net_id, zyr_cluster_t *a_cluster) {
    if (!s_link_manager || !a_net_id) return -2;
    net_t *l_net = s_net_find(a_net_id);
    if (!l_net) {
        log_it(ZYR_LOG_ERROR, "Net ID 0x%016llx not managed yet. Add net first", (unsigned long long)a_net_id);
        return -3;
    }
    if (s_list_has(l_net->link_clusters, a_cluster)) {
        if (s_link_manager->debug_more)
            log_it(ZYR_LOG_ERROR, "Cluster GUUID %s already associated with net ID 0x%llx",
                   zyr_guuid_to_hex_str_(a_cluster->guuid).s, (unsigned long long)a_net_id);
        return -4;
    }
    l_net->link_clusters = zyr_list_append(l_net->link_clusters, a_cluster);
    return 0;
}

extern "C" int zyr_link_manager_link_create(const zyr_stream_node_addr_t *a_addr, uint64_t a_net_id) {
    if (!a_addr || !a_addr->uint64) return -5;
    if (a_addr->uint64 == g_node_addr.uint64) return -1;
    if (!s_link_manager) return -3;
    pthread_rwlock_wrlock(&s_link_manager->lock);
    auto l_it = s_link_manager->nets.find(a_net_id);
    net_t *l_net = l_it == s_link_manager->nets.end() ? nullptr : &l_it->second;
    zyr_link_t *&l_slot = s_link_manager->links[a_addr->uint64];
    bool l_new = !l_slot;
    if (l_new && !(l_slot = (zyr_link_t *)calloc(1, sizeof(zyr_link_t)))) {
        s_link_manager->links.erase(a_addr->uint64);
        pthread_rwlock_unlock(&s_link_manager->lock);
        return -2;
    }
    zyr_link_t *l_link = l_slot;
    l_link->addr = *a_addr;
    l_link->manager = s_link_manager;
    if (!l_link->client) {
        zyr_stream_node_addr_t *l_arg = (zyr_stream_node_addr_t *)malloc(sizeof(*l_arg));
        if (l_arg) *l_arg = *a_addr;
        l_link->client = l_arg ? zyr_client_new(s_client_error_callback, l_arg) : nullptr;
        if (l_link->client) {
            l_link->client->free_callbacks_arg = 1;
            l_link->client->_inheritor = l_link;
        } else {
            free(l_arg);
        }
    }
    bool l_ok = l_net && !s_list_has(l_link->networks, l_net);
    if (l_ok) l_link->networks = zyr_list_append(l_link->networks, l_net);
    if (!l_ok && l_new) {
        s_link_manager->links.erase(a_addr->uint64);
        s_link_free(l_link);
    }
    pthread_rwlock_unlock(&s_link_manager->lock);
    if (!l_ok) return -2;
    zyr_global_db_set_sync(s_heated_group(a_net_id).c_str(), zyr_stream_node_addr_to_str_static_(*a_addr).s, nullptr,
                           0, false);
    return 0;
}

extern "C" int zyr_link_manager_link_find(const zyr_stream_node_addr_t *a_addr, uint64_t a_net_id) {
    if (!s_link_manager || !a_addr) return 0;
    pthread_rwlock_rdlock(&s_link_manager->lock);
    auto l_it = s_link_manager->links.find(a_addr->uint64);
    auto l_net = s_link_manager->nets.find(a_net_id);
    int l_ret = l_it != s_link_manager->links.end() && l_net != s_link_manager->nets.end() &&
                s_list_has(l_it->second->networks, &l_net->second);
    pthread_rwlock_unlock(&s_link_manager->lock);
    return l_ret;
}

extern "C" int zyr_link_manager_link_update(const zyr_stream_node_addr_t *a_addr, const char *a_host,
                                            uint16_t a_port) {
    if (!a_addr) return -1;
    if (!a_host || !*a_host || !a_port || !strcmp(a_host, "::")) {
        log_it(ZYR_LOG_ERROR, "Incomplete link info for uplink update");
        return -2;
    }
    if (!s_uplink_addr_ok(a_host)) {
        log_it(ZYR_LOG_ERROR, "Wrong uplink address '%s : %u'", a_host, a_port);
        return -6;
    }
    update_req_t *l_req = (update_req_t *)calloc(1, sizeof(update_req_t));
    if (!l_req || !(l_req->host = strdup(a_host))) {
        free(l_req);
        return -7;
    }
    l_req->addr = *a_addr;
    l_req->port = a_port;
    int l_rc = zyr_proc_thread_callback_add_pri(s_query_thread, s_link_update_callback, l_req,
                                                ZYR_QUEUE_MSG_PRIORITY_NORMAL);
    if (l_rc) {
        free(l_req->host);
        free(l_req);
    }
    return l_rc;
}

static void s_cluster_link_change(zyr_cluster_member_t *a_member, zyr_cluster_t *a_cluster, bool a_add, bool a_static) {
    if (!s_link_manager || !a_member) return;
    auto l_it = s_link_manager->links.find(a_member->addr.uint64);
    if (l_it == s_link_manager->links.end()) {
        if (!a_static)
            log_it(ZYR_LOG_ERROR, a_add ? "Try cluster adding to non-existent link"
                                        : "Try cluster deleting from non-existent link");
        return;
    }
    zyr_list_t **l_list = a_static ? &l_it->second->static_clusters : &l_it->second->active_clusters;
    *l_list = a_add ? zyr_list_append(*l_list, a_cluster) : zyr_list_remove(*l_list, a_cluster);
}

extern "C" void zyr_link_manager_add_links_cluster(zyr_cluster_member_t *a_member) {
    if (a_member) s_cluster_link_change(a_member, a_member->cluster, true, false);
}

extern "C" void zyr_link_manager_remove_links_cluster(zyr_cluster_member_t *a_member) {
    if (a_member) s_cluster_link_change(a_member, a_member->cluster, false, false);
}

extern "C" void zyr_link_manager_add_static_links_cluster(zyr_cluster_member_t *a_member, zyr_cluster_t *a_cluster) {
    if (!s_link_manager || !a_member || a_member->addr.uint64 == g_node_addr.uint64) return;
    pthread_rwlock_wrlock(&s_link_manager->lock);
    zyr_link_t *&l_slot = s_link_manager->links[a_member->addr.uint64];
    if (!l_slot && !(l_slot = (zyr_link_t *)calloc(1, sizeof(zyr_link_t)))) {
        s_link_manager->links.erase(a_member->addr.uint64);
        log_it(ZYR_LOG_ERROR, "Can't create link to addr %s", zyr_stream_node_addr_to_str_static_(a_member->addr).s);
    } else {
        l_slot->addr = a_member->addr;
        l_slot->manager = s_link_manager;
        l_slot->static_clusters = zyr_list_append(l_slot->static_clusters, a_cluster);
    }
    pthread_rwlock_unlock(&s_link_manager->lock);
}

extern "C" void zyr_link_manager_remove_static_links_cluster(zyr_cluster_member_t *a_member,
                                                             zyr_cluster_t *a_cluster) {
    if (!s_link_manager || !a_member) return;
    pthread_rwlock_wrlock(&s_link_manager->lock);
    s_cluster_link_change(a_member, a_cluster, false, true);
    pthread_rwlock_unlock(&s_link_manager->lock);
}

extern "C" zyr_stream_node_addr_t *zyr_link_manager_get_ignored_addrs(size_t *a_count, uint64_t a_net_id) {
    if (a_count) *a_count = 0;
    std::string l_group = s_heated_group(a_net_id);
    size_t l_count = 0;
    zyr_global_db_obj_t *l_objs = zyr_global_db_get_all_sync(l_group.c_str(), &l_count);
    if (!l_objs) {
        log_it(ZYR_LOG_DEBUG, "Hot list is empty");
        return nullptr;
    }
    struct timespec l_ts;
    clock_gettime(CLOCK_REALTIME, &l_ts);
    uint64_t l_now = (uint64_t)l_ts.tv_sec * 1000000000ULL + (uint64_t)l_ts.tv_nsec;
    zyr_stream_node_addr_t *l_ret = (zyr_stream_node_addr_t *)calloc(l_count, sizeof(zyr_stream_node_addr_t));
    size_t l_n = 0;
    for (size_t i = 0; i < l_count; i++) {
        if (!l_objs[i].key) continue;
        if (l_objs[i].timestamp + 900ULL * 1000000000ULL < l_now) {
            zyr_global_db_del_sync(l_group.c_str(), l_objs[i].key);
            continue;
        }
        unsigned short w[4];
        zyr_stream_node_addr_t l_addr = {0};
        unsigned long long l_raw = 0;
        if (sscanf(l_objs[i].key, "%4hX::%4hX::%4hX::%4hX", &w[3], &w[2], &w[1], &w[0]) == 4) {
            for (int k = 0; k < 4; k++) l_addr.words[k] = w[k];
        } else if (sscanf(l_objs[i].key, "0x%16llx", &l_raw) == 1) {
            l_addr.uint64 = l_raw;
        } else {
            continue;
        }
        if (l_ret) l_ret[l_n++] = l_addr;
    }
    zyr_global_db_objs_delete(l_objs, l_count);
    if (!l_n) {
        log_it(ZYR_LOG_DEBUG, "Hot list cleared");
        free(l_ret);
        return nullptr;
    }
    if (a_count) *a_count = l_n;
    return l_ret;
}

extern "C" int zyr_link_manager_stream_add(zyr_stream_node_addr_t a_addr, bool a_uplink) {
    if (!s_link_manager || !s_link_manager->active) return -1;
    pthread_rwlock_wrlock(&s_link_manager->lock);
    auto l_it = s_link_manager->links.find(a_addr.uint64);
    if (l_it != s_link_manager->links.end()) l_it->second->is_uplink = a_uplink;
    pthread_rwlock_unlock(&s_link_manager->lock);
    return 0;
}
