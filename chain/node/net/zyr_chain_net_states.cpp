// Network states: a target asked for by commands and the node's own logic, a state moved by the
// state passes and by control events, a status notification on every pass, and the offloaded
// heavy operations.
//
// Invariants: state and target change only by atomic exchange (LINKS_ESTABLISHED to
// SYNC_CHAINS by compare-and-exchange); a loading network accepts no target. Threads: no owner
// worker is chosen here, so passes and events run on processing threads at priority 2; two
// passes of one network may run at once and each only moves the state by exchanges.
#include <json-c/json.h>

#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <new>

#include "chain/node/consensus/zyr_chain_cs_tessal.h"
#include "chain/node/net/zyr_chain_net_load.h"
#include "chain/node/net/zyr_chain_net_pvt.h"
#include "chain/node/net/zyr_chain_net_start.h"
#include "chain/node/wallet_cache/zyr_chain_wallet_cache.h"
#include "sdk/core/zyr_log.h"
#include "sdk/io/zyr_cli_server.h"
#include "sdk/io/zyr_events.h"
#include "sdk/net/zyr_cluster.h"
#include "sdk/net/zyr_link_manager.h"
#include "sdk/net/zyr_stream.h"

// Carries a network from a requested target state to that state. A request swaps the target at
// once, switches links and round timers, and queues a pass; the pass later reads the target, moves
// the state and sends out a status text. Link and session events take the same queue and change
// the state between passes. Queued records carry the network's id instead of its pointer, and the
// work holds the network under one shared lock and counter while it runs. Heavy work that cannot
// be queued leaves its pending flag set, so a later pass tries again.
#define LOG_TAG "chain_net"

// Called on the processing thread after the heavy operations ran, while the network is still held.
// Null means nobody is told.
void (*zyr_chain_net_heavy_ops_observer)(uint64_t net_id, bool ledger_load_end, bool wallet_cache_load) = nullptr;

namespace {

// Bounds the repeats of one run. A pass asks for a repeat only when it has just left OFFLINE, so a
// start normally takes two: the first moves to LINKS_PREPARE, the second reports that state and
// ends. The bound matters when other threads keep switching the target and state meanwhile.
constexpr int c_passes_max = 64;
constexpr uint8_t c_ch_net_id = 'N';
constexpr uint8_t c_ch_net_pkt_type_error = 0xff;


// Heap record of one queued event. The callback frees it after the event has run, or the emitter
// does when queueing fails.
struct control_event {
    uint64_t net_id;
    uint32_t kind;
    int32_t value;
};

struct heavy_ops {
    uint64_t net_id;
    uint8_t ledger_load_end;
    uint8_t wallet_cache_load;
};

// Queued work (passes, control events, heavy operations) finds its network by id when it runs
// and holds it until it is done; the network's end, once the network can no longer be found,
// waits for the holders, so no queued work reads a deleted network.
std::mutex s_hold_lock;
std::condition_variable s_hold_done;
// One count for all networks, guarded by s_hold_lock. A waiter therefore waits for the work of
// every network, not just for the one that is ending.
int s_holders = 0;

zyr_chain_net_t *s_net_hold(uint64_t a_id)
{
    // The lookup and the count share one critical section. Otherwise a waiter could see zero
    // holders between them and let the network be deleted while this caller already has its
    // pointer.
    std::lock_guard g(s_hold_lock);
    zyr_chain_net_t *n = zyr_chain_net_by_id(a_id);
    if (n)
        s_holders++;
    return n;
}

void s_net_release(zyr_chain_net_t *a_net)
{
    // A failed hold counted nothing, so releasing null must not lower the count. Callers can thus
    // pass on whatever s_net_hold returned.
    if (!a_net)
        return;
    std::lock_guard g(s_hold_lock);
    s_holders--;
    s_hold_done.notify_all();
}

bool s_heavy_ops_exec_cb(void *a_arg)
{
    auto *r = (heavy_ops *)a_arg;
    zyr_chain_net_t *n = s_net_hold(r->net_id);
    if (n) {
        // The ledger has no separate end of loading yet: its records are complete as they are added.
        if (r->wallet_cache_load)
            (void)zyr_chain_wallet_cache_load_for_net(n->id);
        // The pointer is read once into a local, so the one tested is the one called.
        if (auto *o = zyr_chain_net_heavy_ops_observer)
            o(r->net_id, r->ledger_load_end, r->wallet_cache_load);
    }
    s_net_release(n);
    // The record ends here whether or not the network was found, so the callback must not run
    // again with the same argument.
    free(r);
    return false;
}

bool s_states_proc_cb(void *a_arg)
{
    auto *l_id = (uint64_t *)a_arg;
    zyr_chain_net_t *n = s_net_hold(*l_id);
    free(l_id);
    // The loop ends at the first pass that wants no repeat, or at once when the network is gone.
    // Its body runs only after a pass that returned true, so the warning appears only when the
    // 64th pass still asked for another.
    for (int i = 0; n && i < c_passes_max && zyr_chain_net_states_proc(n); i++)
        if (i == c_passes_max - 1)
            log_it(ZYR_LOG_WARNING, "Too many net state repeats in one run for net %s", n->name);
    s_net_release(n);
    return false;
}

bool s_control_event_proc_cb(void *a_arg)
{
    auto *e = (control_event *)a_arg;
    // No hold is taken here because the event function takes its own, which also covers callers
    // that run an event directly without the queue.
    zyr_chain_net_control_event_run(e->net_id, e->kind, e->value);
    free(e);
    return false;
}

// Queues a pass of the network to a processing thread: 0, or the queueing error.
int s_states_schedule(zyr_chain_net_t *a_net)
{
    // The id needs its own heap copy because the pass runs after this call has returned. On
    // success the callback owns and frees it; on a queueing error it is freed below.
    auto *l_id = (uint64_t *)malloc(sizeof(uint64_t));
    if (!l_id) {
        zyr_log_alloc_error();
        return -3;
    }
    *l_id = a_net->id;
    int rc = zyr_proc_thread_callback_add_pri(zyr_proc_thread_get_auto(), s_states_proc_cb, l_id,
                                              ZYR_QUEUE_MSG_PRIORITY_NORMAL);
    if (rc)
        free(l_id);
    return rc;
}

void s_offline_broadcast(zyr_chain_net_t *a_net)
{
    zyr_cluster_t *c = zyr_chain_net_get_links_cluster(a_net);
    if (!c)
        return;
    // Channel 'N' ERROR: version 1, a zero, the data length, the network id, the text.
    static const char c_text[] = "ERROR_NET_IS_OFFLINE";
    // The size is 4 header bytes, 8 for the id and 21 for the text: 33 in all. The third byte, 21,
    // counts the 20 characters and their terminating zero, so a change of text means changing both
    // the array size and that byte.
    uint8_t l_pkt[33] = {1, 0, 21, 0};
    memcpy(l_pkt + 4, &a_net->id, 8);
    memcpy(l_pkt + 12, c_text, sizeof(c_text));
    zyr_cluster_broadcast(c, c_ch_net_id, c_ch_net_pkt_type_error, l_pkt, sizeof(l_pkt), nullptr, 0);
}

void s_add_state_keys(json_object *o, zyr_chain_net_t *n, int version)
{
    bool v1 = version == 1;
    // Both values are read once, so the nested "states" object and the flat keys below agree even
    // if another thread changes the state meanwhile.
    int l_state = zyr_chain_net_get_state(n), l_target = zyr_chain_net_get_target_state(n);
    const std::string l_addr = zyr_stream_node_addr_to_str_static_(g_node_addr).s;
    json_object_object_add(o, "net", json_object_new_string(n->name));
    json_object_object_add(o, "current_addr",
                           json_object_new_string(g_node_addr.uint64 ? l_addr.c_str() : "not defined"));
    // An OFFLINE network has no "links" object at all, so readers must treat it as optional. The
    // flat active count below is present in every state.
    if (l_state != NET_STATE_OFFLINE) {
        json_object *links = json_object_new_object();
        json_object_object_add(links, "active", json_object_new_uint64(zyr_link_manager_links_count(n->id)));
        json_object_object_add(links, "required",
                               json_object_new_uint64(zyr_link_manager_required_links_count(n->id)));
        json_object_object_add(o, "links", links);
    }
    json_object *states = json_object_new_object();
    json_object_object_add(states, "current", json_object_new_string(zyr_chain_net_state_name(l_state)));
    json_object_object_add(states, "target", json_object_new_string(zyr_chain_net_state_name(l_target)));
    json_object_object_add(o, "states", states);
    json_object_object_add(o, "name", json_object_new_string(n->name));
    json_object_object_add(o, v1 ? "networkState" : "network_state", json_object_new_string(zyr_chain_net_state_name(l_state)));
    json_object_object_add(o, v1 ? "targetState" : "target_state", json_object_new_string(zyr_chain_net_state_name(l_target)));
    json_object_object_add(o, v1 ? "linksCount" : "links_count", json_object_new_int(0));
    json_object_object_add(o, v1 ? "activeLinksCount" : "active_links_count",
                           json_object_new_uint64(zyr_link_manager_links_count(n->id)));
    json_object_object_add(o, v1 ? "nodeAddress" : "node_addr", json_object_new_string(l_addr.c_str()));
}

}  // namespace

bool zyr_chain_net_states_work_wait(int timeout_ms)
{
    // True once no queued work holds a network, false when the time runs out first. The network
    // must already be impossible to find by id, or new work could take hold of it right after this
    // returns.
    std::unique_lock g(s_hold_lock);
    return s_hold_done.wait_for(g, std::chrono::milliseconds(timeout_ms), [] { return s_holders == 0; });
}

void zyr_chain_net_status_add_keys(json_object *o, zyr_chain_net_t *net, int version) { s_add_state_keys(o, net, version); }

std::string zyr_chain_net_status_json(zyr_chain_net_t *n, int version)
{
    json_object *o = json_object_new_object();
    // Version 1 uses camel case names; any other version gets the underscore ones.
    json_object_object_add(o, "class", json_object_new_string(version == 1 ? "NetInfo" : "net_info"));
    s_add_state_keys(o, n, version);
    json_object_object_add(o, version == 1 ? "errorMessage" : "error_message", json_object_new_string(" "));
    // The text belongs to the JSON object, so it is copied before the object is released.
    // Releasing the root frees the nested objects too, since adding them handed over their
    // ownership.
    std::string l_text = json_object_to_json_string_ext(o, JSON_C_TO_STRING_PLAIN | JSON_C_TO_STRING_NOSLASHESCAPE);
    json_object_put(o);
    return l_text;
}

bool zyr_chain_net_heavy_ops_queue(zyr_chain_net_t *net, bool ledger_load_end, bool wallet_cache_load)
{
    // A false result means nothing was queued and the record is gone, so the caller has to
    // remember the work itself, as the state pass does with its pending flags.
    auto *r = (heavy_ops *)calloc(1, sizeof(heavy_ops));
    if (!r) {
        log_it(ZYR_LOG_CRITICAL, "%s; queue heavy sync operations retry for net %s", c_error_memory_alloc, net->name);
        return false;
    }
    *r = {net->id, (uint8_t)ledger_load_end, (uint8_t)wallet_cache_load};
    if (zyr_proc_thread_callback_add_pri(zyr_proc_thread_get_auto(), s_heavy_ops_exec_cb, r,
                                         ZYR_QUEUE_MSG_PRIORITY_NORMAL) != 0) {
        log_it(ZYR_LOG_WARNING, "Can't offload sync heavy operations for net %s, queue retry", net->name);
        free(r);
        return false;
    }
    return true;
}

bool zyr_chain_net_states_proc(zyr_chain_net_t *net)
{
    if (!net)
        return false;
    zyr_chain_net_sync *s = zyr_chain_net_sync_of(net);
    bool l_repeat = false;
    if (s) {
        // Exchanging with zero claims the flags, so two passes running at once cannot both queue
        // the same work. If queueing fails, just the flags that were claimed are set again for a
        // later pass.
        uint8_t l_ledger = s->pending_ledger_load_end.exchange(0), l_wallet = s->pending_wallet_cache_load.exchange(0);
        if ((l_ledger || l_wallet) && !zyr_chain_net_heavy_ops_queue(net, l_ledger, l_wallet)) {
            if (l_ledger)
                s->pending_ledger_load_end.store(1, std::memory_order_release);
            if (l_wallet)
                s->pending_wallet_cache_load.store(1, std::memory_order_release);
        }
    }
    if (zyr_chain_net_get_target_state(net) == NET_STATE_OFFLINE) {
        // Leaving SYNC_CHAINS for OFFLINE also queues the end of the ledger load. This is tested
        // before the exchange below, which overwrites the state it depends on.
        if (zyr_chain_net_get_state(net) == NET_STATE_SYNC_CHAINS && !zyr_chain_net_heavy_ops_queue(net, true, false) &&
            s)
            s->pending_ledger_load_end.store(1, std::memory_order_release);
        __atomic_exchange_n(&net->state, NET_STATE_OFFLINE, __ATOMIC_ACQ_REL);
    }
    // Read again because the step above may just have made it OFFLINE.
    int l_state = zyr_chain_net_get_state(net);
    if (l_state == NET_STATE_OFFLINE) {
        log_it(ZYR_LOG_NOTICE, "%s.state: %s", net->name, zyr_chain_net_state_name(l_state));
        // With target ONLINE and state OFFLINE, the state becomes LINKS_PREPARE and true is
        // returned, so the caller's next pass reports the new state. With target OFFLINE the
        // network rests here.
        if (zyr_chain_net_get_target_state(net) != NET_STATE_OFFLINE) {
            __atomic_exchange_n(&net->state, NET_STATE_LINKS_PREPARE, __ATOMIC_ACQ_REL);
            l_repeat = true;
        }
    } else if (l_state >= NET_STATE_LINKS_PREPARE && l_state <= NET_STATE_ONLINE) {
        // A pass only reports these states; events and the synchronisation step move the network
        // through them.
        log_it(ZYR_LOG_INFO, "%s.state: %s", net->name, zyr_chain_net_state_name(l_state));
    } else {
        log_it(ZYR_LOG_DEBUG, "Unprocessed state");
    }
    (void)zyr_notify_server_send_mt(zyr_chain_net_status_json(net, zyr_cli_server_get_version()).c_str());
    return l_repeat;
}

extern "C" int zyr_chain_net_state_go_to(zyr_chain_net_t *net, int state)
{
    if (!net) {
        log_it(ZYR_LOG_WARNING, "%s():%d; %s", __func__, __LINE__, "Sanity check error");
        return -1;
    }
    if (zyr_chain_net_get_load_mode(net)) {
        log_it(ZYR_LOG_ERROR, "Can't change state of loading network '%s'", net->name);
        return -1;
    }
    // Nothing is queued for a repeated request, even when the state has not reached the target
    // yet: the pass queued by the first request covers it.
    if (zyr_chain_net_get_target_state(net) == state) {
        log_it(ZYR_LOG_NOTICE, "Network %s already %s state %s", net->name,
               zyr_chain_net_get_state(net) == state ? "have" : "going to", zyr_chain_net_state_name(state));
        return 0;
    }
    // The previous target is kept because the state alone cannot show that an OFFLINE request is
    // still waiting for its pass. Going ONLINE, OFFLINE, ONLINE quickly leaves the state at ONLINE
    // throughout, yet links and rounds were stopped and must be started again.
    const int l_was_target = __atomic_exchange_n(&net->target_state, state, __ATOMIC_ACQ_REL);
    if (state == NET_STATE_OFFLINE) {
        // The notice travels over the network's links, so it is sent before they are switched off.
        s_offline_broadcast(net);
        zyr_link_manager_set_net_condition(net->id, false);
        zyr_chain_tessal_stop_timer(net->id);
    } else if (zyr_chain_net_get_state(net) == NET_STATE_OFFLINE || l_was_target == NET_STATE_OFFLINE) {
        // Offline, or on its way there (its links dropped and its rounds stopped when it was
        // asked, before a pass took its state to OFFLINE): its links and rounds come back.
        zyr_link_manager_set_net_condition(net->id, true);
        int l_created = 0;
        for (uint16_t i = 0; i < net->permanent_node_addrs_count; i++) {
            const zyr_stream_node_addr_t &a = net->permanent_node_addrs[i];
            const char *l_host = nullptr;
            uint16_t l_port = 0;
            bool l_has_host = zyr_chain_net_get_permanent_host(net, i, &l_host, &l_port);
            // A link that cannot be created is logged and skipped; it does not change the result
            // of the request.
            int rc = zyr_link_manager_link_create(&a, net->id);
            if (rc == 0 && l_has_host)
                (void)zyr_link_manager_link_update_configured(&a, l_host, l_port);
            if (rc != 0)
                log_it(ZYR_LOG_ERROR, "Can't create permanent link to addr %s", zyr_stream_node_addr_to_str_static_(a).s);
            else
                l_created++;
        }
        // One event serves however many links were created. Whether it runs before or after the
        // pass queued below, the state ends at LINKS_CONNECTING: the pass turns only OFFLINE into
        // LINKS_PREPARE, and the event overwrites that.
        if (l_created)
            zyr_chain_net_control_event_emit(net, 2, 0);
        if (state == NET_STATE_ONLINE) {
            zyr_chain_tessal_start_timer(net->id);
            zyr_chain_net_control_event_emit(net, 3, 0);
            zyr_chain_net_sync_timer_start();
        }
    }
    // The target has been changed by now, so an error here means that no pass was queued, not that
    // the request was undone.
    return s_states_schedule(net);
}

void zyr_chain_net_control_event_run(uint64_t net_id, uint32_t kind, int32_t value)
{
    zyr_chain_net_t *n = s_net_hold(net_id);
    if (!n)
        return;
    // Releases the hold on leaving the function, whichever case ran.
    struct release {
        zyr_chain_net_t *n;
        ~release() { s_net_release(n); }
    } l_release{n};
    switch (kind) {
    case 0: {
        // Only a network still in LINKS_CONNECTING advances, so a late or repeated event cannot
        // pull one back from SYNC_CHAINS or ONLINE.
        int l_expected = NET_STATE_LINKS_CONNECTING;
        __atomic_compare_exchange_n(&n->state, &l_expected, NET_STATE_LINKS_ESTABLISHED, false, __ATOMIC_ACQ_REL,
                                    __ATOMIC_ACQUIRE);
        break;
    }
    case 1:
        if (value == 0 && zyr_chain_net_get_state(n) != NET_STATE_OFFLINE) {
            // Goes back to preparing links and runs the passes here instead of queueing them. If
            // the target has become OFFLINE, the first of these passes takes the state there.
            __atomic_exchange_n(&n->state, NET_STATE_LINKS_PREPARE, __ATOMIC_ACQ_REL);
            for (int i = 0; i < c_passes_max && zyr_chain_net_states_proc(n); i++) {
            }
        }
        break;
    case 2:
        __atomic_exchange_n(&n->state, NET_STATE_LINKS_CONNECTING, __ATOMIC_ACQ_REL);
        break;
    case 3:
        if (zyr_chain_net_sync *s = zyr_chain_net_sync_of(n)) {
            // The new session number makes packets of notifiers from the old one count as stale.
            // With the link and chain cleared, the next synchronisation step picks a link afresh
            // and sets every chain back to idle.
            std::lock_guard g(s->lock);
            s->session.fetch_add(1);
            s->link_addr.store(0);
            s->chain.store(nullptr);
            s->cell_id.store(0);
            s->tried_links.clear();  // a new session tries every link again
        }
        break;
    default:
        break;
    }
}

void zyr_chain_net_control_event_emit(zyr_chain_net_t *net, uint32_t kind, int32_t value)
{
    if (!net) {
        log_it(ZYR_LOG_WARNING, "%s():%d; %s", __func__, __LINE__, "Sanity check error");
        return;
    }
    auto *e = (control_event *)malloc(sizeof(control_event));
    if (!e) {
        log_it(ZYR_LOG_CRITICAL, "%s; drop control event %d for net %s", c_error_memory_alloc, (int)kind, net->name);
        // The event is lost, but a session restart must still take effect. Raising the number
        // alone is enough for that: the synchronisation step sees that its notifiers carry an
        // older session and picks a link again.
        if (kind == 3)
            if (zyr_chain_net_sync *s = zyr_chain_net_sync_of(net))
                s->session.fetch_add(1);
        return;
    }
    *e = {net->id, kind, value};
    if (zyr_proc_thread_callback_add_pri(zyr_proc_thread_get_auto(), s_control_event_proc_cb, e,
                                         ZYR_QUEUE_MSG_PRIORITY_NORMAL) != 0) {
        log_it(ZYR_LOG_CRITICAL, "Can't schedule net control event %d for net %s, drop event", (int)kind, net->name);
        if (kind == 3)
            if (zyr_chain_net_sync *s = zyr_chain_net_sync_of(net))
                s->session.fetch_add(1);
        // The callback will never see this record, so it is freed here.
        free(e);
    }
}
