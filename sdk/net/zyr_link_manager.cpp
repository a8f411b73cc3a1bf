/*
 * Link manager: the link table keyed by node address, the registered networks, the periodic
 * update that asks networks short of links for more, and the hot list of recently tried nodes
 * kept in the global database. Table and network list sit under the links lock.
 */
#include "sdk/net/zyr_link_manager.h"
#include "sdk/net/zyr_stream_server.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <pthread.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>

#include <atomic>
#include <condition_variable>
#include <map>
#include <mutex>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "sdk/core/zyr_clock.h"
#include "sdk/core/zyr_config.h"
#include "sdk/core/zyr_log.h"
#include "sdk/io/zyr_events.h"
#include "sdk/net/zyr_client_pvt.h"
#include "sdk/net/zyr_stream.h"

// Keeps one record for each remote node this node dials or is dialled by, and drives the dialled
// ones from idle to connected and back. Stream events, client errors, address updates and
// accounting calls are queued to one processing thread, which applies them under the links lock,
// while registration calls edit the tables directly on the caller's thread. A timer on that thread
// alternates between dialling idle links and comparing active networks with their minimum.
// Networks take part through the callbacks, which fill in addresses, learn of connections and
// failures and decide whether a link is kept. The manager has to be initialised before networks
// are registered, and a network has to be registered and then activated before links are requested
// for it.
#define LOG_TAG "zyr_link_manager"

namespace {

// Links hold plain pointers to these entries in their networks lists. That works because std::map
// does not move its nodes and an entry stays until the whole manager is freed, even while its
// network is inactive.
struct net_t {
    bool active;           // atomic: zyr_link_manager_get_net_condition reads it without the lock
    uint64_t id;
    // A snapshot refreshed on every second timer tick, and only for active networks, so it can lag
    // behind the live member count that zyr_link_manager_links_count returns.
    uint32_t links_count;  // written under the lock; zyr_link_manager_needed_links_count reads it without
    // Fixed at registration. An active network whose first cluster has fewer members than this is
    // passed to link_request.
    uint32_t min_links;
    zyr_list_t *link_clusters;  // first: the network's link cluster
};

// Handed to a client together with its address in s_link_update_callback, so a link has no
// channels set merely by being created.
const char s_active_channels[] = "RCGEND";

// Compares the stored pointers, not what they point to. An empty list gives false.
bool s_list_has(zyr_list_t *a_list, const void *a_data) {
    for (; a_list; a_list = a_list->next)
        if (a_list->data == a_data) return true;
    return false;
}

}  // namespace

struct zyr_link_manager {
    std::atomic<bool> active;  // cleared by the deinit on its caller's thread
    // Compared with the number of exhausted connection rounds in a row; a successful connection
    // sets that number back to zero.
    uint32_t max_attempts;
    // In seconds, as it is added to the wall clock to give a link's retry_time.
    uint32_t reconnect_delay;
    std::map<uint64_t, net_t> nets;
    // Owns its values: they are allocated in s_link_create, and erasing an entry does not free the
    // link, so each erase has to be paired with s_link_free.
    std::map<uint64_t, zyr_link_t *> links;
    pthread_rwlock_t lock;
    // Except for link_request, these run with the write lock held. The lock is not recursive, so
    // such a callback must not call a function here that takes it; the queueing functions are
    // usable from there.
    zyr_link_manager_callbacks_t callbacks;
    bool debug_more;
    // Each kind of pass runs on every second tick, so the default of 5000 means that idle links
    // are looked at once in 10000 ms.
    uint64_t update_period_ms;
    // Flipped at each tick. It starts false from the value-initialising new, so the first tick
    // turns it true and handles the links, and the second counts the networks.
    bool wakeup_mode;
};

namespace {

// Null before init and after deinit; queued records and the timer test it to find out whether
// there is still anything to work on.
zyr_link_manager_t *s_link_manager = nullptr;
zyr_proc_thread_t *s_query_thread = nullptr;

// Takes no lock, so it can be used both inside and outside locked sections. A zero id gives null
// silently, an unknown one gives null with a warning. The returned pointer leads into the map
// itself.
net_t *s_net_find(uint64_t a_id) {
    if (!s_link_manager || !a_id) return nullptr;
    auto l_it = s_link_manager->nets.find(a_id);
    if (l_it == s_link_manager->nets.end()) {
        log_it(ZYR_LOG_WARNING, "Net ID 0x%016llx is not registered", (unsigned long long)a_id);
        return nullptr;
    }
    return &l_it->second;
}

// The hot list the global database installed, or none.
std::atomic<const zyr_link_manager_hot_list_t *> s_hot_list{nullptr};
// The acquire pairs with the release store in zyr_link_manager_set_hot_list, so whoever sees the
// pointer also sees the function table behind it filled in.
const zyr_link_manager_hot_list_t *s_hot() { return s_hot_list.load(std::memory_order_acquire); }

// The manager hears of the primary streams while it runs (zyr_stream_set_primary_listener).
const zyr_stream_primary_listener_t c_primary_listener = {
    [](zyr_stream_node_addr_t a_node, bool a_uplink) { (void)zyr_link_manager_stream_add(a_node, a_uplink); },
    [](zyr_stream_node_addr_t a_node, bool a_uplink) { (void)zyr_link_manager_stream_replace(a_node, a_uplink); },
    [](zyr_stream_node_addr_t a_node) { (void)zyr_link_manager_stream_delete(a_node); },
};

// The host must be a literal or resolvable address other than an unspecified, broadcast or
// loopback one: a link to ourselves through such an address would loop back into this node.
// A loopback address is refused unless a_loopback (a host the node's own configuration names).
bool s_uplink_addr_ok(const char *a_host, bool a_loopback) {
    struct in_addr l_v4;
    struct in6_addr l_v6;
    if (inet_pton(AF_INET, a_host, &l_v4) == 1) {
        uint32_t l_a = ntohl(l_v4.s_addr);
        return l_a != INADDR_ANY && l_a != INADDR_BROADCAST && (a_loopback || (l_a >> 24) != 127);
    }
    if (inet_pton(AF_INET6, a_host, &l_v6) == 1)
        return !IN6_IS_ADDR_UNSPECIFIED(&l_v6) &&
               (a_loopback || (!IN6_IS_ADDR_LOOPBACK(&l_v6) && !(IN6_IS_ADDR_V4MAPPED(&l_v6) && l_v6.s6_addr[12] == 127)));
    return false;  // names are not resolved here: the uplink must be given as an address
}

// Frees the lists but not their elements, since clusters and networks are shared with other links.
// It leaves the table alone: the caller has to remove the entry, and has to do so first if it
// needs the address inside the link for that.
void s_link_free(zyr_link_t *a_link) {
    zyr_list_free(a_link->active_clusters);
    zyr_list_free(a_link->static_clusters);
    zyr_list_free(a_link->networks);
    if (a_link->client) zyr_client_delete_mt(a_link->client);
    free(a_link);
}

uint64_t s_now_s() { return (uint64_t)zyr_clock_wall_s(); }

// The node address as text, kept alive for the whole statement that logs it.
#define ADDR_STR(a) zyr_stream_node_addr_to_str_static_(a).s

// The rest of this namespace runs under the manager's write lock unless it says otherwise.

zyr_link_t *s_link_find(zyr_stream_node_addr_t a_addr) {
    auto l_it = s_link_manager->links.find(a_addr.uint64);
    return l_it == s_link_manager->links.end() ? nullptr : l_it->second;
}

// Does nothing for a link without a client, and does not touch the link's state, which the callers
// set themselves. No callback is passed, so the links pass later asks the client for its stage to
// learn whether it has arrived there.
void s_client_to_begin(zyr_link_t *a_link) {
    if (a_link->client) zyr_client_go_stage(a_link->client, ZYR_CLIENT_STAGE_BEGIN, nullptr);
}

void s_link_count_changed() {
    if (s_link_manager->callbacks.link_count_changed) s_link_manager->callbacks.link_count_changed();
}

// Returns before any text is built unless debug_more is set, so calling it after each change of
// the table is cheap in normal running.
void s_debug_links_table() {
    if (!s_link_manager->debug_more) return;
    std::string l_table = "\n| Uplink |\tNode addr\t|Active Clusters|Static clusters|\tNet IDs\t\n"
                          "-----------------------------------------------------------------\n";
    for (auto &l_pair : s_link_manager->links) {
        zyr_link_t *l_link = l_pair.second;
        char l_row[160];
        snprintf(l_row, sizeof(l_row), "| %5s  |%s|\t%llu\t|\t%llu\t| ", l_link->is_uplink ? "True" : "False",
                 ADDR_STR(l_link->addr), (unsigned long long)zyr_list_length(l_link->active_clusters),
                 (unsigned long long)zyr_list_length(l_link->static_clusters));
        l_table += l_row;
        for (zyr_list_t *l_it = l_link->networks; l_it; l_it = l_it->next) {
            snprintf(l_row, sizeof(l_row), " %llx", (unsigned long long)((net_t *)l_it->data)->id);
            l_table += l_row;
        }
        l_table += "\n";
    }
    log_it(ZYR_LOG_DEBUG, "%s", l_table.c_str());
}

void s_client_connected_callback(zyr_client_t *a_client, void *a_arg);
void s_client_error_callback(zyr_client_t *a_client, bool a_exhausted);

// Finds or makes the link; with a_client gives it a client; with a network joins it. NULL when
// the network is not registered or already carried (a link made here is then undone).
zyr_link_t *s_link_create(zyr_stream_node_addr_t a_addr, bool a_client, net_t *a_net, bool a_with_net) {
    zyr_link_t *l_link = s_link_find(a_addr);
    bool l_new = !l_link;
    if (l_new) {
        // Zeroed memory gives the new link empty lists, no client, no failed attempts and a
        // retry_time of 0, so no waiting time holds back its first connection.
        if (!(l_link = (zyr_link_t *)calloc(1, sizeof(zyr_link_t)))) {
            zyr_log_alloc_error();
            return nullptr;
        }
        l_link->addr = a_addr;
        l_link->manager = s_link_manager;
        // The map insertion may throw when memory runs out. The link then has neither lists nor a
        // client, so a plain free is enough, and the exception does not escape to C callers.
        try {
            s_link_manager->links.emplace(a_addr.uint64, l_link);
        } catch (const std::bad_alloc &) {
            free(l_link);
            zyr_log_alloc_error();
            return nullptr;
        }
        if (s_link_manager->debug_more) log_it(ZYR_LOG_NOTICE, "Create new link to node %s", ADDR_STR(a_addr));
    }
    // A link keeps the client it has. One made for an incoming stream has none and receives it
    // here once this node wants to dial the peer too.
    if (a_client && l_link->client) {
        log_it(ZYR_LOG_DEBUG, "Link %s already have a client", ADDR_STR(a_addr));
    } else if (a_client) {
        // The client gets its own copy of the address instead of a link pointer. Its callbacks
        // look the link up again and so notice when it has gone. The copy passes to the client
        // with free_callbacks_arg; if no client can be made, it is freed below.
        zyr_stream_node_addr_t *l_arg = (zyr_stream_node_addr_t *)malloc(sizeof(*l_arg));
        if (l_arg) *l_arg = a_addr;
        l_link->client = l_arg ? zyr_client_new(s_client_error_callback, l_arg) : nullptr;
        if (l_link->client) {
            l_link->client->free_callbacks_arg = 1;
            l_link->client->_inheritor = l_link;
        } else {
            free(l_arg);
        }
    }
    if (a_with_net) {
        bool l_ok = a_net && !s_list_has(l_link->networks, a_net);
        if (a_net && !l_ok && s_link_manager->debug_more)
            log_it(ZYR_LOG_DEBUG, "Net ID 0x%llx already associated with link %s", (unsigned long long)a_net->id,
                   ADDR_STR(a_addr));
        if (l_ok) l_link->networks = zyr_list_append(l_link->networks, a_net);
        if (!l_ok) {
            // A link that was already in the table stays there and keeps a client it may just have
            // been given, although the caller receives null.
            if (l_new) {
                s_link_manager->links.erase(a_addr.uint64);
                s_link_free(l_link);
            }
            return nullptr;
        }
    }
    s_debug_links_table();
    return l_link;
}

// Closes every stream to the link's node except the client's own.
void s_close_other_streams(zyr_link_t *a_link) {
    // The list and its items belong to this function. Streams are closed by worker and uuid
    // instead of by pointer, and the client's own is recognised by the uuid stored when it
    // connected.
    zyr_list_t *l_streams = zyr_stream_find_all_by_addr(&a_link->addr);
    for (zyr_list_t *l_it = l_streams; l_it; l_it = l_it->next) {
        zyr_stream_addr_item_t *l_item = (zyr_stream_addr_item_t *)l_it->data;
        if (l_item->uuid != a_link->stream_uuid) zyr_events_socket_remove_and_delete_mt(l_item->worker, l_item->uuid);
    }
    zyr_list_free_full(l_streams, free);
}

// Takes the link out of its clusters; with a_force, or without a_keep when no static cluster
// holds it, removes it from the table and frees it (the pointer is then gone).
void s_link_delete(zyr_link_t *a_link, bool a_force, bool a_keep) {
    // Works in two stages: leaving the active clusters happens in each case, after which the link
    // is either removed for good or kept idle. A caller that passes a_force, or neither keeps the
    // link nor knows of a static cluster, must not use the pointer afterwards.
    if (s_link_manager->debug_more)
        log_it(ZYR_LOG_DEBUG, "%seleting link %s node %s", a_force ? "Force d" : "D", a_link->is_uplink ? "to" : "from",
               ADDR_STR(a_link->addr));
    if (a_link->active_clusters) {
        zyr_cluster_link_delete_from_all(a_link->active_clusters, &a_link->addr);
        zyr_list_free(a_link->active_clusters);  // also for clusters without member callbacks
        a_link->active_clusters = nullptr;
        // Must precede the clearing of the networks list below, because an uplink reports one
        // change for each network it carries: with two networks the callback runs twice.
        if (a_link->is_uplink)
            for (zyr_list_t *l_it = a_link->networks; l_it; l_it = l_it->next) s_link_count_changed();
    }
    if (a_force || (!a_keep && !a_link->static_clusters)) {
        zyr_list_free(a_link->networks);
        a_link->networks = nullptr;
        s_close_other_streams(a_link);
        // The key is read from the link itself, so the entry has to be erased before the link is
        // freed.
        s_link_manager->links.erase(a_link->addr.uint64);
        s_link_free(a_link);
        s_debug_links_table();
        return;
    }
    // A link being dropped has now left its clusters but keeps its networks and its client's
    // stage. The exhausted report still to be handled needs those networks to ask each whether it
    // wants the link back.
    if (a_link->dropping) return;
    if (a_link->client) {
        // A kept link forgets its networks, so the links pass does not dial it again unless an
        // active static cluster holds it or a network is joined anew.
        zyr_list_free(a_link->networks);
        a_link->networks = nullptr;
        if (a_link->state != ZYR_LINK_STATE_DISCONNECTED) {
            s_client_to_begin(a_link);
            a_link->state = ZYR_LINK_STATE_DISCONNECTED;
        }
    }
    s_close_other_streams(a_link);
}

// The link must have a client whose uplink is set. The connected callback takes the write lock
// that is held here, so it cannot mark the link established before this function has marked it
// connecting.
void s_link_start_connect(zyr_link_t *a_link) {
    a_link->state = ZYR_LINK_STATE_CONNECTING;
    a_link->dropping = 0;
    log_it(ZYR_LOG_INFO, "Connecting to node %s, addr %s : %d", ADDR_STR(a_link->addr), a_link->client->uplink_host,
           a_link->client->uplink_port);
    zyr_client_go_stage(a_link->client, ZYR_CLIENT_STAGE_STREAM, s_client_connected_callback);
}

// A failed client: the first failure tells the networks, the exhaustion counts an attempt and
// gives the link up at the limit.
void s_link_drop(zyr_link_t *a_link, bool a_exhausted) {
    const zyr_link_manager_callbacks_t &l_cb = s_link_manager->callbacks;
    if (!a_exhausted) {
        if (!l_cb.error) return;
        int l_stage = a_link->client ? (int)a_link->client->stage_target : 0;
        for (zyr_list_t *l_it = a_link->networks; l_it; l_it = l_it->next)
            l_cb.error(a_link, ((net_t *)l_it->data)->id, l_stage);
        // An established connection was lost. With dropping set, s_link_delete takes the link out
        // of its clusters and stops there, so the networks survive until the client reports that
        // it is exhausted.
        if (a_link->state == ZYR_LINK_STATE_ESTABLISHED) {
            a_link->dropping = 1;
            s_link_delete(a_link, false, true);
        } else if (a_link->active_clusters) {
            s_client_to_begin(a_link);
            a_link->state = ZYR_LINK_STATE_DISCONNECTED;
        }
        return;
    }
    a_link->state = ZYR_LINK_STATE_DISCONNECTED;
    // The links pass skips the link until this time. With a delay of 20, a failure at second 1000
    // lets it be tried again from second 1020, at the next links pass after that.
    a_link->retry_time = s_now_s() + s_link_manager->reconnect_delay;
    // With a limit of 3, the first two exhaustions bring the count to 1 and 2 and only reset the
    // client; the third gives 3, which is not below the limit, and goes on to ask the networks.
    // With the default limit of 1 the first exhaustion already does.
    if (++a_link->attempts_count < s_link_manager->max_attempts) {
        s_client_to_begin(a_link);
        return;
    }
    // The loop removes entries from the link's own list, so it walks a copy.
    zyr_list_t *l_nets = zyr_list_copy(a_link->networks);
    for (zyr_list_t *l_it = l_nets; l_it; l_it = l_it->next) {
        net_t *l_net = (net_t *)l_it->data;
        // The disconnected callback answers true to keep the link for its network, and a missing
        // callback counts as true. An inactive network loses the link whatever the answer was.
        bool l_keep = !l_cb.disconnected || l_cb.disconnected(a_link, l_net->id, (int)l_net->links_count);
        if (l_keep && !__atomic_load_n(&l_net->active, __ATOMIC_RELAXED)) {
            if (s_link_manager->debug_more)
                log_it(ZYR_LOG_DEBUG, "Link %s have associated net ID 0x%016llx have inactive state",
                       ADDR_STR(a_link->addr), (unsigned long long)l_net->id);
            l_keep = false;
        }
        if (!l_keep) a_link->networks = zyr_list_remove(a_link->networks, l_net);
    }
    zyr_list_free(l_nets);
    // Anything that still wants the link starts a fresh series of attempts from zero. Otherwise
    // the forced delete frees it, and a_link must not be touched after that.
    if (a_link->active_clusters || a_link->networks || a_link->static_clusters) {
        s_client_to_begin(a_link);
        a_link->attempts_count = 0;
    } else {
        s_link_delete(a_link, true, false);
    }
}

// Queued records of the processing thread.
struct addr_msg_t {
    zyr_stream_node_addr_t addr;
    // Its meaning depends on the callback: exhausted for a drop, uplink for a stream that is added
    // or replaced, added for accounting. A stream removal ignores it.
    bool flag;
    // Read only by the accounting callback; the other records carry 0.
    uint64_t net_id;
};

// The record carries values, not a link pointer, because the link may be deleted before the record
// is run. Once queued, the record belongs to the callback, which frees it through s_locked; if
// queueing fails it is freed here and the error code is returned.
int s_queue(zyr_proc_queue_callback_t a_callback, zyr_stream_node_addr_t a_addr, bool a_flag, uint64_t a_net_id,
            uint32_t a_priority) {
    addr_msg_t *l_msg = (addr_msg_t *)malloc(sizeof(addr_msg_t));
    if (!l_msg) {
        log_it(ZYR_LOG_CRITICAL, "Insufficient memory");
        return -2;
    }
    *l_msg = {a_addr, a_flag, a_net_id};
    int l_rc = zyr_proc_thread_callback_add_pri(s_query_thread, a_callback, l_msg, a_priority);
    if (l_rc) free(l_msg);
    return l_rc;
}

// Runs a_fn with the write lock on a queued record, then frees the record. Not under the lock.
template <typename F> bool s_locked(void *a_arg, F a_fn) {
    addr_msg_t *l_msg = (addr_msg_t *)a_arg;
    // After a deinit there is no manager, and a record still in the queue is then just freed.
    if (s_link_manager) {
        pthread_rwlock_wrlock(&s_link_manager->lock);
        a_fn(*l_msg);
        pthread_rwlock_unlock(&s_link_manager->lock);
    }
    free(l_msg);
    return false;
}

bool s_link_drop_callback(void *a_arg) {
    return s_locked(a_arg, [](const addr_msg_t &a_msg) {
        if (zyr_link_t *l_link = s_link_find(a_msg.addr)) s_link_drop(l_link, a_msg.flag);
    });
}

// On the client's worker.
void s_client_error_callback(zyr_client_t *a_client, bool a_exhausted) {
    // The work is queued instead of done here because a drop can end in deleting the very client
    // that is making this call. The argument is the address copy made in s_link_create.
    if (!s_link_manager || !a_client || !a_client->callbacks_arg) return;
    s_queue(s_link_drop_callback, *(zyr_stream_node_addr_t *)a_client->callbacks_arg, a_exhausted, 0,
            ZYR_QUEUE_MSG_PRIORITY_HIGH);
}

// On the client's worker, when the stream stage is reached.
void s_client_connected_callback(zyr_client_t *a_client, void *a_arg) {
    zyr_link_manager_t *l_lm = s_link_manager;
    if (!l_lm || !a_arg) return;
    zyr_stream_node_addr_t l_addr = *(zyr_stream_node_addr_t *)a_arg;
    pthread_rwlock_wrlock(&l_lm->lock);
    zyr_link_t *l_link = s_link_find(l_addr);
    // The link of that address may have been deleted and made again with another client since this
    // one started. Comparing the clients keeps a late call of the old one from marking the new
    // link established.
    if (l_link && l_link->client == a_client) {
        log_it(ZYR_LOG_NOTICE, "Stream connection with node %s (%s:%hu) established", ADDR_STR(l_addr),
               a_client->uplink_host, a_client->uplink_port);
        l_link->state = ZYR_LINK_STATE_ESTABLISHED;
        l_link->attempts_count = 0;
        zyr_client_pvt_t *l_pvt = a_client->_internal;
        // Kept so that s_close_other_streams can spare this stream; 0 when the client has no
        // stream socket.
        l_link->stream_uuid = l_pvt && l_pvt->stream_es ? l_pvt->stream_es->uuid : 0;
    } else {
        log_it(ZYR_LOG_ERROR, "Link with %s already dropped!", ADDR_STR(l_addr));
    }
    pthread_rwlock_unlock(&l_lm->lock);
}

// Unlike addr_msg_t this record owns a string, so both parts are freed, by the callback after it
// has run or by s_link_update when queueing fails.
struct update_req_t {
    zyr_stream_node_addr_t addr;
    char *host;
    uint16_t port;
};

bool s_link_update_callback(void *a_arg) {
    update_req_t *l_req = (update_req_t *)a_arg;
    if (s_link_manager) {
        pthread_rwlock_wrlock(&s_link_manager->lock);
        zyr_link_t *l_link = s_link_find(l_req->addr);
        if (!l_link) {
            log_it(ZYR_LOG_ERROR, "Can't update state of non-managed link %s", ADDR_STR(l_req->addr));
        } else if (!l_link->client) {
            log_it(ZYR_LOG_ERROR, "Can't update state of non-client link %s", ADDR_STR(l_req->addr));
        } else if (l_link->state != ZYR_LINK_STATE_DISCONNECTED) {
            log_it(ZYR_LOG_ERROR, "Can't update state of connected link %s", ADDR_STR(l_req->addr));
            l_link->connect_on_update = 0;
        } else {
            zyr_client_set_uplink_unsafe(l_link->client, &l_req->addr, l_req->host, l_req->port);
            // Repeating is left to the links pass, which counts the attempts and waits for
            // retry_time between them.
            zyr_client_set_is_always_reconnect(l_link->client, false);
            zyr_client_set_active_channels_unsafe(l_link->client, s_active_channels);
            log_it(ZYR_LOG_INFO, "Validate link to node %s with address %s : %d", ADDR_STR(l_req->addr), l_req->host,
                   l_req->port);
            // A one-shot wish: it is cleared and the connection starts at once, without waiting
            // for the next links pass.
            if (l_link->connect_on_update) {
                l_link->connect_on_update = 0;
                s_link_start_connect(l_link);
            }
        }
        pthread_rwlock_unlock(&s_link_manager->lock);
    }
    free(l_req->host);
    free(l_req);
    return false;
}

bool s_stream_add_callback(void *a_arg) {
    return s_locked(a_arg, [](const addr_msg_t &a_msg) {
        const bool l_uplink = a_msg.flag;
        zyr_link_t *l_link = s_link_find(a_msg.addr);
        // An uplink must already have its link, since dialling starts from one. An incoming stream
        // from an unknown node gets a link without a client.
        if (!l_link && (l_uplink || !(l_link = s_link_create(a_msg.addr, false, nullptr, false)))) {
            log_it(ZYR_LOG_ERROR, "Can't %s link for address %s", l_uplink ? "find" : "create", ADDR_STR(a_msg.addr));
            return;
        }
        const char *l_what = l_uplink ? "Set uplink to" : "Get dowlink from";
        // A link that is already in active clusters has been announced before, so the event
        // changes nothing.
        if (l_link->active_clusters) {
            log_it(ZYR_LOG_ERROR, "%s %s with existed link", l_what, ADDR_STR(a_msg.addr));
            return;
        }
        // The walk uses a copy, so it stays valid even if adding a member leads to a change of the
        // link's own list.
        zyr_list_t *l_statics = zyr_list_copy(l_link->static_clusters);
        for (zyr_list_t *l_it = l_statics; l_it; l_it = l_it->next) {
            zyr_cluster_t *l_cluster = (zyr_cluster_t *)l_it->data;
            // Status 1 is what zyr_link_manager_set_net_condition gives the clusters of an active
            // network; the node does not join others now.
            if (l_cluster->status != 1) continue;
            zyr_cluster_member_add(l_cluster, &a_msg.addr, 0, nullptr);
            s_link_count_changed();
        }
        zyr_list_free(l_statics);
        // Only uplinks are announced to their networks, and only to active ones. The links pass
        // repeats the announcement as long as the node is missing from a network's first cluster.
        if (l_uplink && s_link_manager->callbacks.connected)
            for (zyr_list_t *l_it = l_link->networks; l_it; l_it = l_it->next)
                if (__atomic_load_n(&((net_t *)l_it->data)->active, __ATOMIC_RELAXED))
                    s_link_manager->callbacks.connected(l_link, ((net_t *)l_it->data)->id);
        l_link->is_uplink = l_uplink;
        log_it(ZYR_LOG_INFO, "%s %s", l_what, ADDR_STR(a_msg.addr));
    });
}

bool s_stream_delete_callback(void *a_arg) {
    return s_locked(a_arg, [](const addr_msg_t &a_msg) {
        zyr_link_t *l_link = s_link_find(a_msg.addr);
        if (!l_link) return;
        if (l_link->active_clusters) {
            // Until the next connection start clears it, this mark makes s_link_delete leave a
            // surviving link's networks and client as they are.
            l_link->dropping = 1;
            zyr_cluster_link_delete_from_all(l_link->active_clusters, &l_link->addr);
            zyr_list_free(l_link->active_clusters);
            l_link->active_clusters = nullptr;
            s_link_count_changed();
        }
        // A downlink's link has no client and lives only while the node's stream does.
        if (!l_link->client) s_link_delete(l_link, false, false);
    });
}

bool s_stream_replace_callback(void *a_arg) {
    return s_locked(a_arg, [](const addr_msg_t &a_msg) {
        zyr_link_t *l_link = s_link_find(a_msg.addr);
        if (!l_link) return;
        // The primary stream has changed from the one this node dialled to one the peer opened, so
        // the client is no longer needed and goes back to the beginning. The link stays in its
        // clusters, and for that reason the links pass does not dial it again.
        if (l_link->active_clusters && l_link->is_uplink && !a_msg.flag) {
            s_client_to_begin(l_link);
            l_link->state = ZYR_LINK_STATE_DISCONNECTED;
        }
        l_link->is_uplink = a_msg.flag;
    });
}

bool s_link_accounting_callback(void *a_arg) {
    return s_locked(a_arg, [](const addr_msg_t &a_msg) {
        auto l_net_it = s_link_manager->nets.find(a_msg.net_id);
        zyr_link_t *l_link = s_link_find(a_msg.addr);
        if (l_net_it == s_link_manager->nets.end() || !l_link || !l_net_it->second.link_clusters) return;
        net_t *l_net = &l_net_it->second;
        if (a_msg.flag) {
            if (s_link_manager->debug_more)
                log_it(ZYR_LOG_DEBUG, "Accounting %s %s in net %llu", l_link->is_uplink ? "uplink to" : "downlink from",
                       ADDR_STR(a_msg.addr), (unsigned long long)a_msg.net_id);
            for (zyr_list_t *l_it = l_net->link_clusters; l_it; l_it = l_it->next) {
                zyr_cluster_t *l_cluster = (zyr_cluster_t *)l_it->data;
                // The network's first cluster takes the node unconditionally. An associated
                // cluster takes it only if it is also among the link's static clusters; with
                // clusters A, B, C and only C static for the link, the node joins A and C.
                if (l_it != l_net->link_clusters && !s_list_has(l_link->static_clusters, l_cluster)) continue;
                zyr_cluster_member_add(l_cluster, &a_msg.addr, 0, nullptr);
                s_link_count_changed();
            }
            return;
        }
        for (zyr_list_t *l_it = l_net->link_clusters; l_it; l_it = l_it->next)
            zyr_cluster_member_delete((zyr_cluster_t *)l_it->data, &a_msg.addr);
        s_link_count_changed();
        // The waiting time also applies to an established link, so the links pass does not offer
        // the node to the network again straight after its removal.
        l_link->retry_time = s_now_s() + s_link_manager->reconnect_delay;
        // A true answer means that the network wants to keep the link, which then stays associated
        // although the node has left the clusters.
        if (s_link_manager->callbacks.disconnected &&
            s_link_manager->callbacks.disconnected(l_link, a_msg.net_id, (int)l_net->links_count))
            return;
        l_link->networks = zyr_list_remove(l_link->networks, l_net);
        // Nothing wants this dialled link any more, so it leaves the table. A link without a
        // client is left to the removal of its stream.
        if (l_link->client && !l_link->networks && !l_link->static_clusters) s_link_delete(l_link, false, false);
    });
}

// Lets a link without networks be dialled for a static cluster alone, but not while every such
// cluster is inactive.
bool s_static_cluster_active(zyr_link_t *a_link) {
    for (zyr_list_t *l_it = a_link->static_clusters; l_it; l_it = l_it->next)
        if (((zyr_cluster_t *)l_it->data)->status == 1) return true;
    return false;
}

void s_links_pass(zyr_link_manager_t *a_lm) {
    const uint64_t l_now = s_now_s();
    std::vector<uint64_t> l_keys;
    for (auto &l_pair : a_lm->links) l_keys.push_back(l_pair.first);
    for (uint64_t l_key : l_keys) {  // a drop may delete the link it is given
        auto l_found = a_lm->links.find(l_key);
        if (l_found == a_lm->links.end()) continue;
        zyr_link_t *l_link = l_found->second;
        // Links without a client come from incoming streams, and there is nothing to dial for
        // them.
        if (!l_link->client || l_link->retry_time > l_now) continue;
        if (l_link->state == ZYR_LINK_STATE_ESTABLISHED) {
            // The stream is up, but a network may not have accepted the node yet. A negative role
            // means that the node is no member of its first cluster, and the network is then told
            // again at each links pass until it is.
            for (zyr_list_t *l_it = l_link->networks; l_it; l_it = l_it->next) {
                net_t *l_net = (net_t *)l_it->data;
                if (a_lm->callbacks.connected && l_net->link_clusters &&
                    zyr_cluster_member_find_role((zyr_cluster_t *)l_net->link_clusters->data, &l_link->addr) < 0)
                    a_lm->callbacks.connected(l_link, l_net->id);
            }
            continue;
        }
        // Dialling needs an idle link outside all active clusters and a reason to connect, either
        // a network or an active static cluster.
        if (l_link->active_clusters || l_link->state != ZYR_LINK_STATE_DISCONNECTED ||
            !(l_link->networks || s_static_cluster_active(l_link)))
            continue;
        // The client may still be closing its last connection. It is asked once more to go back,
        // and the link waits for the next links pass, two ticks later.
        if (zyr_client_get_stage(l_link->client) != ZYR_CLIENT_STAGE_BEGIN) {
            if (a_lm->debug_more)
                log_it(ZYR_LOG_ERROR, "Client %s state is not BEGIN, connection will start on next iteration",
                       ADDR_STR(l_link->addr));
            s_client_to_begin(l_link);
            continue;
        }
        // Zero ends this link's turn; an address that arrives through a queued update is then used
        // by that update or at a later pass. Any other result goes on with the uplink the client
        // already has.
        if (!a_lm->callbacks.fill_net_info(l_link)) continue;
        // Port 0 means that no uplink was ever set, as s_link_update refuses that port. The link
        // is then treated as exhausted, which counts an attempt and may delete it.
        if (l_link->client->uplink_port) {
            s_link_start_connect(l_link);
        } else {
            log_it(ZYR_LOG_WARNING,
                   "Can't find node %s in node list and have no predefined data for it, can't connect",
                   ADDR_STR(l_link->addr));
            s_link_drop(l_link, true);
        }
    }
}

bool s_update_states(void *) {
    zyr_link_manager_t *l_lm = s_link_manager;
    // Returns true even without a manager, so the timer goes on ticking.
    if (!l_lm || !l_lm->active) return true;
    l_lm->wakeup_mode = !l_lm->wakeup_mode;
    if (l_lm->wakeup_mode) {
        pthread_rwlock_wrlock(&l_lm->lock);
        s_links_pass(l_lm);
        pthread_rwlock_unlock(&l_lm->lock);
        return true;
    }
    // The ids are gathered first and link_request runs after the lock is released, because a
    // network answering it with zyr_link_manager_link_create needs the write lock.
    std::vector<uint64_t> l_short;
    pthread_rwlock_wrlock(&l_lm->lock);
    for (auto &l_pair : l_lm->nets) {
        net_t &l_net = l_pair.second;
        if (!__atomic_load_n(&l_net.active, __ATOMIC_RELAXED) || !l_net.link_clusters) continue;
        uint32_t l_count = (uint32_t)zyr_cluster_members_count((zyr_cluster_t *)l_net.link_clusters->data);
        __atomic_store_n(&l_net.links_count, l_count, __ATOMIC_RELAXED);
        // With a minimum of 5 and 3 members the network is asked for links; with 5 or more it is
        // left alone.
        if (l_count < l_net.min_links) l_short.push_back(l_net.id);
    }
    pthread_rwlock_unlock(&l_lm->lock);
    for (uint64_t l_id : l_short)
        if (l_lm->callbacks.link_request) l_lm->callbacks.link_request(l_id);
    return true;
}

}  // namespace

// fill_net_info is the one callback called without a null test, so a manager is not made without
// it; the others may be missing. The new manager is neither published nor running until
// zyr_link_manager_init does both.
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
    // The structure is copied, so the caller's own need not outlive this call.
    l_lm->callbacks = *a_callbacks;
    l_lm->max_attempts = (uint32_t)_zyr_config_get_item_uint(g_config, "link_manager", "max_attempts_num", 1);
    l_lm->reconnect_delay = (uint32_t)_zyr_config_get_item_uint(g_config, "link_manager", "reconnect_delay", 20);
    l_lm->debug_more = zyr_config_get_item_bool_default(g_config, "link_manager", "debug_more", false);
    l_lm->update_period_ms = (uint32_t)_zyr_config_get_item_uint(g_config, "link_manager", "timer_update_states", 5000);
    return l_lm;
}

// Returns 0 on success, -1 without a processing thread, -2 when a manager already exists or cannot
// be made, and -3 when the timer cannot be started.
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
    // The manager is set up and published before its update timer starts on the query thread:
    // the timer's hand-over to that thread then orders the writes before the update's reads.
    s_link_manager = l_lm;
    // Nodes remembered from an earlier run are forgotten, so they are not reported as ignored at
    // the start of this one.
    if (const zyr_link_manager_hot_list_t *l_hot = s_hot()) l_hot->clear();
    // Has to be set before the listener is installed, because the stream functions refuse events
    // while the manager is inactive.
    l_lm->active = true;
    zyr_stream_set_primary_listener(&c_primary_listener);
    if (zyr_proc_thread_timer_add_pri(s_query_thread, s_update_states, nullptr, l_lm->update_period_ms, false,
                                      ZYR_QUEUE_MSG_PRIORITY_NORMAL)) {
        log_it(ZYR_LOG_ERROR, "Can't activate timer on link manager");
        s_link_manager = nullptr;
        pthread_rwlock_destroy(&l_lm->lock);
        delete l_lm;
        return -3;
    }
    return 0;
}

extern "C" zyr_link_manager_t *zyr_link_manager_get_default(void) { return s_link_manager; }

namespace {

// The manager must already be unpublished, so that nobody new can reach it. Taking the lock waits
// for a holder to finish, and it is released again because destroying a held lock is undefined. No
// network callback is told about the links that go.
void s_manager_free(zyr_link_manager_t *a_lm) {
    pthread_rwlock_wrlock(&a_lm->lock);
    for (auto &l_pair : a_lm->links) s_link_free(l_pair.second);
    a_lm->links.clear();
    for (auto &l_pair : a_lm->nets) zyr_list_free(l_pair.second.link_clusters);
    a_lm->nets.clear();
    pthread_rwlock_unlock(&a_lm->lock);
    pthread_rwlock_destroy(&a_lm->lock);
    delete a_lm;
}

// Lives on the stack of the deinit call, which does not return before done is set.
struct deinit_wait_t {
    std::mutex mtx;
    std::condition_variable cv;
    bool done = false;
};

// On the processing thread, so no queued record or update runs while the manager goes.
bool s_deinit_callback(void *a_arg) {
    deinit_wait_t *l_wait = (deinit_wait_t *)a_arg;
    zyr_link_manager_t *l_lm = s_link_manager;
    s_link_manager = nullptr;
    if (l_lm) s_manager_free(l_lm);
    // The notification is sent with the mutex held: the waiting thread cannot return and destroy
    // this object before the guard has released it.
    std::lock_guard<std::mutex> l_guard(l_wait->mtx);
    l_wait->done = true;
    l_wait->cv.notify_all();
    return false;
}

}  // namespace

// Must not be called on the processing thread itself, which would then wait for a callback in its
// own queue.
extern "C" void zyr_link_manager_deinit(void) {
    if (!s_link_manager) return;
    // Stops timer passes and new stream events at once, before the removal reaches its turn in the
    // queue.
    s_link_manager->active = false;
    zyr_stream_set_primary_listener(nullptr);
    // The repeating update stays registered on its thread and finds no manager from now on.
    deinit_wait_t l_wait;
    if (s_query_thread &&
        !zyr_proc_thread_callback_add_pri(s_query_thread, s_deinit_callback, &l_wait, ZYR_QUEUE_MSG_PRIORITY_CRITICAL)) {
        std::unique_lock<std::mutex> l_lock(l_wait.mtx);
        // The condition covers both a callback that finished before the wait began and a spurious
        // wake-up.
        l_wait.cv.wait(l_lock, [&] { return l_wait.done; });
        return;
    }
    // Without a thread, or when it does not take the callback, the manager is freed directly on
    // the caller's thread.
    s_deinit_callback(&l_wait);
}

// Returns -2 without a manager or for a zero id, -3 without a cluster or for an id already
// registered, and -4 when the list cannot be made. The network starts inactive, so no links are
// requested until zyr_link_manager_set_net_condition turns it on.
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
    return l_net && __atomic_load_n(&l_net->active, __ATOMIC_RELAXED);
}

extern "C" void zyr_link_manager_set_net_condition(uint64_t a_net_id, bool a_active) {
    if (!s_link_manager) return;
    // The members' removal callbacks change the links' cluster lists: under the lock as well.
    pthread_rwlock_wrlock(&s_link_manager->lock);
    net_t *l_net = s_net_find(a_net_id);
    // The exchange returns the former value, so setting the state a network already has leaves
    // clusters and links untouched.
    if (!l_net || __atomic_exchange_n(&l_net->active, a_active, __ATOMIC_RELAXED) == a_active) {
        pthread_rwlock_unlock(&s_link_manager->lock);
        return;
    }
    for (zyr_list_t *l_it = l_net->link_clusters; l_it; l_it = l_it->next) {
        zyr_cluster_t *l_cluster = (zyr_cluster_t *)l_it->data;
        l_cluster->status = a_active ? 1 : 0;
        // Switching off empties all clusters of the network, the associated ones included; status
        // alone would only affect later joins.
        if (!a_active) zyr_cluster_delete_all_members(l_cluster);
    }
    // Switching on changes no links. They come when the counting pass finds the network short and
    // asks for them.
    if (a_active) {
        pthread_rwlock_unlock(&s_link_manager->lock);
        return;
    }
    for (auto l_it = s_link_manager->links.begin(); l_it != s_link_manager->links.end();) {
        zyr_link_t *l_link = l_it->second;
        l_link->networks = zyr_list_remove(l_link->networks, l_net);
        if (!l_link->networks) {
            // Queued records that still name this address find no link later and do nothing. The
            // erase returns the next position, so the walk goes on from there.
            s_link_free(l_link);
            l_it = s_link_manager->links.erase(l_it);
        } else {
            ++l_it;
        }
    }
    pthread_rwlock_unlock(&s_link_manager->lock);
}

// Counts the members of the first cluster at the time of the call; associated clusters do not add
// to it.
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
    uint32_t l_count = l_net ? __atomic_load_n(&l_net->links_count, __ATOMIC_RELAXED) : 0;
    // With a minimum of 5 and a stored count of 3 the answer is 2. The comparison comes first
    // because the unsigned subtraction would wrap when there are more links than needed.
    return l_net && l_count < l_net->min_links ? l_net->min_links - l_count : 0;
}

// The cluster goes behind the network's own one: it is switched and emptied with the network but
// never counted. Returns -2 without a manager or id, -3 for an unknown network and -4 for a
// cluster already there.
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

// Only records the wish for a link; dialling follows at a later links pass. Returns -5 for a
// missing or zero address, -1 for this node's own, -3 without a manager, and -2 when the network
// is unknown or the link already carries it.
extern "C" int zyr_link_manager_link_create(const zyr_stream_node_addr_t *a_addr, uint64_t a_net_id) {
    if (!a_addr || !a_addr->uint64) return -5;
    if (a_addr->uint64 == g_node_addr.uint64) return -1;
    if (!s_link_manager) return -3;
    pthread_rwlock_wrlock(&s_link_manager->lock);
    auto l_it = s_link_manager->nets.find(a_net_id);
    net_t *l_net = l_it == s_link_manager->nets.end() ? nullptr : &l_it->second;
    zyr_link_t *l_link = s_link_create(*a_addr, true, l_net, true);
    pthread_rwlock_unlock(&s_link_manager->lock);
    if (!l_link) return -2;
    // Done after the lock is released. The node then counts as recently tried, which
    // zyr_link_manager_get_ignored_addrs reports for that network.
    if (const zyr_link_manager_hot_list_t *l_hot = s_hot()) l_hot->add(a_net_id, a_addr);
    return 0;
}

// Returns 1 when a link to the node carries the network, whether or not it is connected at the
// moment.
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

namespace {

// Checks the address on the caller's thread and leaves the change itself to the queue. A result of
// 0 therefore means that the update was queued; the link may still turn it down when the record is
// run.
int s_link_update(const zyr_stream_node_addr_t *a_addr, const char *a_host, uint16_t a_port, bool a_loopback) {
    if (!a_addr) return -1;
    if (!a_host || !*a_host || !a_port || !strcmp(a_host, "::")) {
        log_it(ZYR_LOG_ERROR, "Incomplete link info for uplink update");
        return -2;
    }
    if (!s_uplink_addr_ok(a_host, a_loopback)) {
        // A lasting condition (each pass names the same host): a line when it starts, then
        // one a minute with the count of the refusals since.
        static std::mutex s_wrong_mtx;
        static std::unordered_map<std::string, std::pair<uint64_t, uint64_t>> s_wrong;  // when told, held since
        uint64_t l_held = 0;
        bool l_tell = false;
        {
            const uint64_t l_now = zyr_clock_mono_ms();
            std::lock_guard<std::mutex> l(s_wrong_mtx);
            const std::string l_key = std::string(a_host) + " " + std::to_string(a_port);
            auto it = s_wrong.find(l_key);
            // The table stops growing at 1024 host and port pairs, and further wrong addresses are
            // refused without a line.
            if (it == s_wrong.end() && s_wrong.size() < 1024) it = s_wrong.emplace(l_key, std::make_pair(0, 0)).first;
            if (it != s_wrong.end()) {
                // A refusal first seen at 100000 ms is logged at once, repeats up to 159999 ms are
                // only counted, and the one at 160000 ms is logged with that count.
                l_tell = !it->second.first || l_now - it->second.first >= 60000 || l_now < it->second.first;
                if (l_tell) {
                    l_held = it->second.second;
                    // A stored time of 0 stands for an address not yet logged, so a clock reading
                    // of 0 is kept as 1.
                    it->second = {l_now ? l_now : 1, 0};
                } else {
                    it->second.second++;
                }
            }
        }
        if (l_tell && l_held)
            log_it(ZYR_LOG_ERROR, "Wrong uplink address '%s : %u' (%llu more times since its last line)", a_host, a_port,
                   (unsigned long long)l_held);
        else if (l_tell)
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

}  // namespace

extern "C" int zyr_link_manager_link_update(const zyr_stream_node_addr_t *a_addr, const char *a_host,
                                            uint16_t a_port) {
    return s_link_update(a_addr, a_host, a_port, false);
}

extern "C" int zyr_link_manager_link_update_configured(const zyr_stream_node_addr_t *a_addr, const char *a_host,
                                                       uint16_t a_port) {
    // Hosts from the configuration may be loopback addresses. The result of this call is what the
    // caller gets, whatever happens to the listener's places below.
    const int l_rc = s_link_update(a_addr, a_host, a_port, true);
    // A peer of the node's own configuration keeps its places on this node's listener too: by
    // the addresses its host resolves to, and by its node address once its handshake proves
    // its key (from whatever address it dials). Also one this node does not dial (a host given
    // by a name, which the uplinks do not resolve): it may dial this node.
    if (a_addr && a_addr->uint64 && a_host) {
        zyr_stream_server_keep_node(a_addr->uint64);
        const int l_kept = zyr_stream_server_keep_address(a_host);
        // A host not kept by address is told once (this runs at each pass over the links).
        static std::mutex s_told_mtx;
        static std::unordered_set<std::string> s_told;
        // True once per host and then false, and false for new hosts when 1024 are stored. Both
        // warnings share the set, so a host gets one of them at most; the result code is tested
        // first, so other results do not use up that chance.
        auto l_first = [&] {
            std::lock_guard<std::mutex> l(s_told_mtx);
            return s_told.size() < 1024 && s_told.insert(a_host).second;
        };
        if (l_kept == -2 && l_first())
            log_it(ZYR_LOG_WARNING, "The listener keeps no more peer addresses, %s is not kept by address", a_host);
        else if (l_kept == -1 && l_first())
            log_it(ZYR_LOG_WARNING, "The configured peer host %s resolves to no address: kept by its node address only",
                   a_host);
        else if (l_kept == 0)  // told when new, not at each update
            log_it(ZYR_LOG_INFO, "The listener keeps configured peer %s by its host's addresses and node %s", a_host,
                   ADDR_STR(*a_addr));
    }
    return l_rc;
}

// Takes no lock of its own, because member callbacks come from cluster changes made with the write
// lock held, such as those in s_stream_add_callback, and locking again would hang.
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
    if (s_link_manager->debug_more && a_cluster)
        log_it(ZYR_LOG_DEBUG, "%s cluster net_id 0x%016llx, srv_id 0x%016llx successfully %s link %s", "Links",
               (unsigned long long)a_cluster->guuid.first, (unsigned long long)a_cluster->guuid.second,
               a_add ? "added to" : "removed from", ADDR_STR(a_member->addr));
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
    // The link gets a client but no network, so the links pass dials it as soon as one of its
    // static clusters is active.
    zyr_link_t *l_link = s_link_create(a_member->addr, true, nullptr, false);
    if (!l_link) {
        log_it(ZYR_LOG_ERROR, "Can't create link to addr %s", ADDR_STR(a_member->addr));
    } else {
        l_link->static_clusters = zyr_list_append(l_link->static_clusters, a_cluster);
        if (s_link_manager->debug_more)
            log_it(ZYR_LOG_DEBUG, "%s cluster net_id 0x%016llx, srv_id 0x%016llx successfully %s link %s", "Static",
                   (unsigned long long)a_cluster->guuid.first, (unsigned long long)a_cluster->guuid.second,
                   "added to", ADDR_STR(a_member->addr));
    }
    pthread_rwlock_unlock(&s_link_manager->lock);
}

extern "C" void zyr_link_manager_remove_static_links_cluster(zyr_cluster_member_t *a_member,
                                                             zyr_cluster_t *a_cluster) {
    if (!s_link_manager || !a_member) return;
    pthread_rwlock_wrlock(&s_link_manager->lock);
    zyr_link_t *l_link = s_link_find(a_member->addr);
    if (!l_link) {
        if (s_link_manager->debug_more) log_it(ZYR_LOG_DEBUG, "Link %s not found", ADDR_STR(a_member->addr));
    } else {
        l_link->static_clusters = zyr_list_remove(l_link->static_clusters, a_cluster);
        // With the last cluster gone the link stays in the table, because a_keep is set, but it
        // gives up its networks and its client goes back to the beginning.
        if (!l_link->static_clusters && !l_link->active_clusters) s_link_delete(l_link, false, true);
    }
    pthread_rwlock_unlock(&s_link_manager->lock);
}

extern "C" zyr_stream_node_addr_t *zyr_link_manager_get_ignored_addrs(size_t *a_count, uint64_t a_net_id) {
    if (a_count) *a_count = 0;
    const zyr_link_manager_hot_list_t *l_hot = s_hot();
    size_t l_count = 0;
    zyr_stream_node_addr_t *l_ret = l_hot ? l_hot->read(a_net_id, &l_count) : nullptr;
    // The count is passed on only together with a list, so a null result always comes with 0.
    if (a_count) *a_count = l_ret ? l_count : 0;
    return l_ret;
}

extern "C" void zyr_link_manager_set_hot_list(const zyr_link_manager_hot_list_t *a_list) {
    s_hot_list.store(a_list, std::memory_order_release);
    // A list installed while the manager runs missed the clearing done at init, so it is cleared
    // here.
    if (a_list && s_link_manager && s_link_manager->active) a_list->clear();
}

extern "C" int zyr_link_manager_stream_add(zyr_stream_node_addr_t a_addr, bool a_uplink) {
    // Refuses events as soon as a deinit has begun. Otherwise the result is that of the queueing,
    // and the link changes later on the processing thread.
    if (!s_link_manager || !s_link_manager->active) return -1;
    return s_queue(s_stream_add_callback, a_addr, a_uplink, 0, ZYR_QUEUE_MSG_PRIORITY_HIGH);
}

extern "C" int zyr_link_manager_stream_delete(zyr_stream_node_addr_t a_addr) {
    if (!s_link_manager || !s_link_manager->active) return -1;
    return s_queue(s_stream_delete_callback, a_addr, false, 0, ZYR_QUEUE_MSG_PRIORITY_HIGH);
}

extern "C" int zyr_link_manager_stream_replace(zyr_stream_node_addr_t a_addr, bool a_uplink) {
    if (!s_link_manager || !s_link_manager->active) return -1;
    return s_queue(s_stream_replace_callback, a_addr, a_uplink, 0, ZYR_QUEUE_MSG_PRIORITY_HIGH);
}

// The outcome of the queueing is not reported. The address is copied into the record, so the
// caller's need not stay valid.
extern "C" void zyr_link_manager_accounting_link_in_net(uint64_t a_net_id, const zyr_stream_node_addr_t *a_addr,
                                                        bool a_added) {
    if (!s_link_manager || !a_addr) return;
    s_queue(s_link_accounting_callback, *a_addr, a_added, a_net_id, ZYR_QUEUE_MSG_PRIORITY_NORMAL);
}

// Returns one array that the caller frees, uplinks first: with two uplinks and one downlink it
// holds three addresses, and the counts 2 and 1 tell where to split it. Null with both counts 0
// means that there is nothing to list.
extern "C" zyr_stream_node_addr_t *zyr_link_manager_get_net_links_addrs(uint64_t a_net_id, size_t *a_uplinks,
                                                                        size_t *a_downlinks, bool a_established_only) {
    if (a_uplinks) *a_uplinks = 0;
    if (a_downlinks) *a_downlinks = 0;
    if (!s_link_manager) return nullptr;
    pthread_rwlock_rdlock(&s_link_manager->lock);
    net_t *l_net = s_net_find(a_net_id);
    size_t l_count = 0;
    zyr_stream_node_addr_t *l_members =
        l_net && l_net->link_clusters
            ? zyr_cluster_get_all_members_addrs((zyr_cluster_t *)l_net->link_clusters->data, &l_count, -1)
            : nullptr;
    std::vector<zyr_stream_node_addr_t> l_up, l_down;
    for (size_t i = 0; i < l_count; i++) {
        zyr_link_t *l_link = s_link_find(l_members[i]);
        if (!l_link) continue;
        // The established filter concerns uplinks only; a downlink is listed whenever it is a
        // member. Members without a link are left out.
        if (!l_link->is_uplink)
            l_down.push_back(l_members[i]);
        else if (!a_established_only || l_link->state == ZYR_LINK_STATE_ESTABLISHED)
            l_up.push_back(l_members[i]);
    }
    pthread_rwlock_unlock(&s_link_manager->lock);
    if (l_net && !l_members) log_it(ZYR_LOG_INFO, "No links in net with ID 0x%016llx", (unsigned long long)a_net_id);
    free(l_members);
    if (l_up.empty() && l_down.empty()) return nullptr;
    zyr_stream_node_addr_t *l_ret =
        (zyr_stream_node_addr_t *)malloc((l_up.size() + l_down.size()) * sizeof(zyr_stream_node_addr_t));
    if (!l_ret) {
        zyr_log_alloc_error();
        return nullptr;
    }
    std::copy(l_up.begin(), l_up.end(), l_ret);
    std::copy(l_down.begin(), l_down.end(), l_ret + l_up.size());
    if (a_uplinks) *a_uplinks = l_up.size();
    if (a_downlinks) *a_downlinks = l_down.size();
    return l_ret;
}
