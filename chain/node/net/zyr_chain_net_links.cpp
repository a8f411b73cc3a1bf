// A network's links and access list; see zyr_chain_net_links.h.
#include "chain/node/net/zyr_chain_net_links.h"

#include <json-c/json.h>
#include <netinet/in.h>
#include <stdlib.h>
#include <string.h>
#include <sys/socket.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <vector>

#include "chain/node/net/zyr_chain_net_balancer.h"
#include "chain/node/net/zyr_chain_net_pvt.h"
#include "chain/node/sync/zyr_stream_ch_chain_net.h"
#include "chain/node/sync/zyr_stream_ch_chain_net_pkt.h"
#include "sdk/core/zyr_config.h"
#include "sdk/core/zyr_list.h"
#include "sdk/core/zyr_log.h"
#include "sdk/core/zyr_rand.h"
#include "sdk/crypto/zyr_cert.h"
#include "sdk/io/zyr_cli_server.h"
#include "sdk/io/zyr_events.h"
#include "sdk/net/global_db/zyr_global_db.h"
#include "sdk/net/zyr_stream.h"
#include "sdk/net/zyr_stream_ch.h"
#include "sdk/net/zyr_stream_server.h"

// Connects the networks to the link manager, the balancer and the access lists. The link manager
// calls the functions gathered in c_callbacks; when it wants another link, a seed host is picked
// from the network's loaded configuration and a balancer request is queued on a processing thread.
// Queued requests are counted under s_queued_lock, and zyr_chain_net_link_requests_wait must see
// that count at zero before networks are deleted. Access is answered as one byte per network in
// registry order, either for the hash of a key or for a node address. Link errors and changes of
// the link count go to the notify server as JSON.
#define LOG_TAG "chain_net"

namespace {

// Balancer requests queued on a processing thread and not yet run: they read their network,
// so the networks are deleted only once they have run.
std::mutex s_queued_lock;
// Signalled with s_queued_lock held whenever s_queued drops, so zyr_chain_net_link_requests_wait
// can check the count again.
std::condition_variable s_queued_done;
// Guarded by s_queued_lock. It covers a request from just before it is queued until its balancer
// call has returned, not merely the time spent in the queue.
int s_queued = 0;

// Longest error text put in a notification, in bytes and without the terminating zero.
constexpr size_t c_error_message_max = 335;

// Prints a 64-bit node address as four groups of 16 bits, highest first: 0x0001000200030004 gives
// 0001::0002::0003::0004.
#define ADDR_FMT "%04hX::%04hX::%04hX::%04hX"
// Evaluates its argument four times, so pass a plain variable or member without side effects.
#define ADDR_ARGS(a)                                                                                      \
    (unsigned short)((a).uint64 >> 48), (unsigned short)((a).uint64 >> 32), (unsigned short)((a).uint64 >> 16), \
        (unsigned short)(a).uint64

// NULL for a missing network and for one without loaded data; callers check for it before they
// touch the hosts or the failure state.
zyr_chain_net_loaded *s_loaded(zyr_chain_net_t *a_net) { return a_net ? (zyr_chain_net_loaded *)a_net->_loaded : nullptr; }

bool s_is_permanent(const zyr_chain_net_t *a_net, uint64_t a_addr)
{
    for (uint16_t i = 0; i < a_net->permanent_node_addrs_count; i++)
        if (a_net->permanent_node_addrs[i].uint64 == a_addr)
            return true;
    return false;
}

// An empty host or a zero port fails here without a lookup. The resolved address is discarded, as
// the request carries the host name itself.
bool s_resolves(const zyr_chain_net_host &a_host)
{
    if (a_host.host.empty() || !a_host.port)
        return false;
    struct sockaddr_storage l_addr;
    int l_family = 0;
    return zyr_net_resolve_host(a_host.host.c_str(), std::to_string(a_host.port).c_str(), false, &l_addr, &l_family) > 0;
}

// A seed host for the balancer: the only one, or one at random; NULL when none resolves, with
// the cause in a_cause.
const zyr_chain_net_host *s_balancer_link_from_cfg(zyr_chain_net_t *a_net, std::string &a_cause)
{
    zyr_chain_net_loaded *l = s_loaded(a_net);
    char l_text[512];
    if (!l || l->seed_hosts.empty()) {
        snprintf(l_text, sizeof(l_text), "No available links in net %s! Add them in net config", a_net->name);
        a_cause = l_text;
        return nullptr;
    }
    size_t l_pos = 0;
    if (l->seed_hosts.size() > 1) {
        uint16_t l_rand = 0;
        if (randombytes(&l_rand, sizeof(l_rand)) != 0)
            l_rand = 0;
        // The remainder keeps the index in range: with 3 hosts a random 7 picks index 1. If no
        // random bytes can be had, l_rand is 0 and the first host is taken.
        l_pos = l_rand % l->seed_hosts.size();
    }
    const zyr_chain_net_host &h = l->seed_hosts[l_pos];
    if (!s_resolves(h)) {
        snprintf(l_text, sizeof(l_text),
                 "Incorrect address %s:%u, fix \"%s\" network config or check internet connection and restart node",
                 h.host.c_str(), (unsigned)h.port, a_net->name);
        a_cause = l_text;
        return nullptr;
    }
    return &h;
}

// A link request that could not be made. The link manager asks again at every pass while the
// network is short of links (an isolated node, dozens of times a minute): the failure is told
// when it begins, then in one counted line a minute while it lasts, and it ends once a request
// is made or a link comes up.
void s_link_request_failed(zyr_chain_net_t *a_net, const std::string &a_cause)
{
    zyr_chain_net_loaded *l = s_loaded(a_net);
    // Without loaded data there is nowhere to remember an ongoing failure, so it is told in full
    // as if it had just begun.
    const zyr_lasting::tell t = l ? l->link_request_failing.occurred() : zyr_lasting::tell{zyr_lasting::tell::began};
    if (t.kind == zyr_lasting::tell::began) {
        // The cause is empty when a seed was found but memory for the request ran out; then the
        // general line stands alone.
        if (!a_cause.empty())
            log_it(ZYR_LOG_ERROR, "%s", a_cause.c_str());
        log_it(ZYR_LOG_ERROR, "Can't process balancer link %s request in net %s", "HTTP", a_net->name);
    } else if (t.kind == zyr_lasting::tell::still) {
        log_it(ZYR_LOG_ERROR, "Can't process balancer link %s request in net %s still%s%s%s", "HTTP", a_net->name,
               t.note().c_str(), a_cause.empty() ? "" : ": ", a_cause.c_str());
    }
}

void s_link_request_failing_ended(zyr_chain_net_t *a_net, const char *a_how)
{
    zyr_chain_net_loaded *l = s_loaded(a_net);
    const zyr_lasting::tell t = l ? l->link_request_failing.cleared() : zyr_lasting::tell{};
    if (t)
        log_it(ZYR_LOG_NOTICE, "Balancer link requests in net %s failed%s; %s", a_net->name, t.note().c_str(), a_how);
}

void s_send_net_info(zyr_chain_net_t *a_net, const std::string &a_error)
{
    // The version of the command-line server selects the key style: 1 gives "errorMessage" and
    // class "NetInfo", others the forms with underscores.
    int l_version = zyr_cli_server_get_version();
    json_object *o = json_object_new_object();
    json_object_object_add(o, "class", json_object_new_string(l_version == 1 ? "NetInfo" : "net_info"));
    zyr_chain_net_status_add_keys(o, a_net, l_version);
    json_object_object_add(o, l_version == 1 ? "errorMessage" : "error_message",
                           json_object_new_string(a_error.substr(0, c_error_message_max).c_str()));
    (void)zyr_notify_server_send_mt(json_object_to_json_string_ext(o, JSON_C_TO_STRING_PLAIN | JSON_C_TO_STRING_NOSLASHESCAPE));
    // The serialized text belongs to the object, so the object is released only after the text has
    // been sent.
    json_object_put(o);
}

void s_connected(zyr_link_t *a_link, uint64_t a_net_id)
{
    zyr_chain_net_t *l_net = a_link ? zyr_chain_net_by_id(a_net_id) : nullptr;
    if (!l_net) {
        zyr_log_sanity();
        return;
    }
    log_it(ZYR_LOG_NOTICE, "Established connection with %s." ADDR_FMT, l_net->name, ADDR_ARGS(a_link->addr));
    s_link_request_failing_ended(l_net, "a link is up");
    zyr_chain_net_control_event_emit(l_net, 0, 0);
    // Tells the peer at once which network this link serves. If the announcement cannot be sent,
    // the link manager's accounting for this link in the network is called with false.
    zyr_stream_ch_chain_net_pkt_hdr_t l_hdr = {ZYR_STREAM_CH_CHAIN_NET_PKT_VERSION, 0, 0, l_net->id};
    if (zyr_stream_ch_pkt_send_by_addr(a_link->addr, ZYR_STREAM_CH_CHAIN_NET_ID, ZYR_STREAM_CH_CHAIN_NET_PKT_TYPE_ANNOUNCE,
                                       &l_hdr, sizeof(l_hdr)) != 0)
        zyr_link_manager_accounting_link_in_net(l_net->id, &a_link->addr, false);
}

bool s_disconnected(zyr_link_t *a_link, uint64_t a_net_id, int a_links_count)
{
    zyr_chain_net_t *l_net = a_link ? zyr_chain_net_by_id(a_net_id) : nullptr;
    if (!l_net) {
        zyr_log_sanity();
        return false;
    }
    // The result decides the link's fate: true for a permanent node, which is kept for
    // reconnection, false for another one, which is dropped.
    bool l_keep = s_is_permanent(l_net, a_link->addr.uint64);
    log_it(ZYR_LOG_INFO, "%s." ADDR_FMT " can't connect for now. %s", l_net->name, ADDR_ARGS(a_link->addr),
           l_keep ? "Setting reconnection pause for it." : "Dropping it.");
    zyr_chain_net_control_event_emit(l_net, 1, a_links_count);
    return l_keep;
}

void s_error(zyr_link_t *a_link, uint64_t a_net_id, int a_errno)
{
    zyr_chain_net_t *l_net = zyr_chain_net_by_id(a_net_id);
    // The link may be missing here; the messages then show a zero address and an empty host
    // instead of reading through NULL.
    zyr_stream_node_addr_t l_addr = {};
    if (a_link)
        l_addr = a_link->addr;
    log_it(ZYR_LOG_WARNING, "Can't establish link with %s." ADDR_FMT, l_net ? l_net->name : "(unknown)",
           ADDR_ARGS(l_addr));
    // An unknown network still gets the warning above, but there is no status to build a
    // notification from.
    if (!l_net)
        return;
    const char *l_host = a_link && a_link->client ? a_link->client->uplink_host : "";
    char l_text[c_error_message_max + 1];
    snprintf(l_text, sizeof(l_text), "Link " ADDR_FMT " [%s] can't be established, errno %d", ADDR_ARGS(l_addr),
             l_host, a_errno);
    s_send_net_info(l_net, l_text);
}

// Gives a link to a permanent node its configured host and port. Networks are searched in registry
// order, and those offline or without loaded data are passed over. True means that the link
// manager accepted the address.
bool s_fill_net_info(zyr_link_t *a_link)
{
    if (!a_link) {
        zyr_log_sanity();
        return false;
    }
    for (zyr_chain_net_t *n = zyr_chain_net_iter_start(); n; n = zyr_chain_net_iter_next(n)) {
        zyr_chain_net_loaded *l = s_loaded(n);
        if (!l || zyr_chain_net_get_state(n) <= NET_STATE_OFFLINE)
            continue;
        // Address i and host i describe the same node, so the index is bounded by both lengths.
        for (uint16_t i = 0; i < n->permanent_node_addrs_count && i < l->permanent_hosts.size(); i++) {
            const zyr_chain_net_host &h = l->permanent_hosts[i];
            // A matching address without a usable host does not end the search: another network
            // may list the same node with its host and port. The first usable entry settles the
            // result, even if the update fails.
            if (n->permanent_node_addrs[i].uint64 != a_link->addr.uint64 || h.host.empty() || !h.port)
                continue;
            return zyr_link_manager_link_update_configured(&a_link->addr, h.host.c_str(), h.port) >= 0;
        }
    }
    return false;
}

void s_link_request(uint64_t a_net_id) { (void)zyr_chain_net_link_request(a_net_id); }

void s_link_count_changed()
{
    int l_version = zyr_cli_server_get_version();
    char *l_text = zyr_chain_net_nets_info_json(l_version);
    if (l_text)
        (void)zyr_notify_server_send_mt(l_text);
    // The text was allocated for this caller; freeing NULL does nothing.
    free(l_text);
}

// Filled by position, so the order must follow the members of zyr_link_manager_callbacks_t.
const zyr_link_manager_callbacks_t c_callbacks = {s_connected, s_disconnected, s_error,
                                                  s_fill_net_info, s_link_request, s_link_count_changed};

// Whether a "ca" network lists a key the matcher accepts (by its hash, as text or as a hash): its
// configured list, its global-database group, or, with "acl_accept_ca_chains" "all", the keys of
// the loaded certificates. Any other network accepts everyone.
template <class M> bool s_listed(zyr_chain_net_t *a_net, M a_match)
{
    const char *l_type = zyr_config_get_item_str_default(a_net->config, "auth", "type", nullptr);
    // A missing type counts as open, just like a type other than "ca".
    if (!l_type || strcmp(l_type, "ca"))
        return true;
    auto l_text_match = [&](const char *a_text) {
        zyr_hash_fast_t l_hash;
        // Text that does not parse as a hash is skipped, so one malformed entry does not hide the
        // ones after it.
        return a_text && !zyr_chain_hash_fast_from_str(a_text, &l_hash) && a_match(l_hash);
    };
    uint16_t l_count = 0;
    char **l_list = zyr_config_get_array_str(a_net->config, "auth", "acl_accept_ca_list", &l_count);
    for (uint16_t i = 0; l_list && i < l_count; i++)
        if (l_text_match(l_list[i]))
            return true;
    if (const char *l_group = zyr_config_get_item_str_default(a_net->config, "auth", "acl_accept_ca_gdb", nullptr)) {
        size_t l_objs_count = 0;
        zyr_global_db_obj_t *l_objs = zyr_global_db_get_all_sync(l_group, &l_objs_count);
        bool l_found = false;
        // The loop stops through l_found instead of returning, so that the objects are released on
        // both outcomes. The hash is the object's key; its value is not read.
        for (size_t i = 0; i < l_objs_count && !l_found; i++)
            l_found = l_text_match(l_objs[i].key);
        zyr_global_db_objs_delete(l_objs, l_objs_count);
        if (l_found)
            return true;
    }
    const char *l_chains = zyr_config_get_item_str_default(a_net->config, "auth", "acl_accept_ca_chains", nullptr);
    if (l_chains && !strcmp(l_chains, "all")) {
        zyr_list_t *l_certs = zyr_cert_get_all_mem();
        bool l_found = false;
        for (zyr_list_t *it = l_certs; it && !l_found; it = it->next) {
            zyr_hash_fast_t l_cert_hash;
            l_found = zyr_cert_get_pkey_hash((const zyr_cert_t *)it->data, &l_cert_hash) == 0 && a_match(l_cert_hash);
        }
        zyr_list_free(l_certs);
        if (l_found)
            return true;
    }
    return false;
}

bool s_node_allowed(zyr_chain_net_t *a_net, uint64_t a_node)
{
    return s_listed(a_net, [&](const zyr_hash_fast_t &h) {
        // Address 0 stands for an unknown peer and matches no listed key. An open network still
        // accepts it, because s_listed answers before it calls the matcher.
        return a_node && zyr_stream_node_addr_from_pkey_hash(&h).uint64 == a_node;
    });
}

// The access list of the peer at the other end of a channel 'N' session: the one its key got at
// its handshake with this node's listener, else the one of its node address.
const uint8_t *s_acl_of_channel(zyr_stream_ch_t *a_ch, size_t *a_count)
{
    zyr_stream_session_t *l_session = a_ch && a_ch->stream ? a_ch->stream->session : nullptr;
    if (l_session && l_session->acl) {
        if (a_count)
            *a_count = l_session->acl_count;
        return l_session->acl;
    }
    return zyr_chain_net_acl_for_node(a_ch && a_ch->stream ? a_ch->stream->node.uint64 : 0, a_count);
}

// The listener's access-list callback: one byte per network in registry order for the hash of a
// client's key (none shown: refused by every "ca" network).
uint8_t *s_net_set_acl(const zyr_hash_fast_t *a_hash, size_t *a_count)
{
    std::vector<uint8_t> l_acl;
    for (zyr_chain_net_t *n = zyr_chain_net_iter_start(); n; n = zyr_chain_net_iter_next(n))
        l_acl.push_back(s_listed(n, [&](const zyr_hash_fast_t &h) {
            static const zyr_hash_fast_t c_zero = {};
            // A missing hash and an all-zero one both mean that no key was shown, so neither can
            // match a listed entry.
            return a_hash && memcmp(a_hash, &c_zero, sizeof(c_zero)) && !memcmp(&h, a_hash, sizeof(h));
        }));
    *a_count = l_acl.size();
    if (l_acl.empty())
        return nullptr;
    // Copied to the heap because the vector ends with this function.
    uint8_t *l_out = (uint8_t *)malloc(l_acl.size());
    if (l_out)
        memcpy(l_out, l_acl.data(), l_acl.size());
    else
        zyr_log_alloc_error();
    return l_out;
}

}  // namespace

// Returns 0 when the link was added, -1 for a missing argument or a failed creation, -3 when the
// link exists already or the address is this node's own, else the negative code of the update.
// Without a host the link is created with no address to connect to yet.
extern "C" int zyr_chain_net_link_add(zyr_chain_net_t *net, const zyr_stream_node_addr_t *addr, const char *host,
                                      uint16_t port)
{
    if (!net || !addr) {
        zyr_log_sanity();
        return -1;
    }
    if (zyr_link_manager_link_find(addr, net->id)) {
        log_it(ZYR_LOG_DEBUG, "Link to addr " ADDR_FMT " is already persent in net %s", ADDR_ARGS(*addr), net->name);
        return -3;
    }
    if (addr->uint64 == g_node_addr.uint64)
        return -3;
    if (zyr_link_manager_link_create(addr, net->id) != 0) {
        log_it(ZYR_LOG_ERROR, "Can't create link to addr " ADDR_FMT, ADDR_ARGS(*addr));
        return -1;
    }
    if (host) {
        int l_rc = zyr_link_manager_link_update(addr, host, port);
        if (l_rc < 0) {
            log_it(ZYR_LOG_ERROR, "Can't update link to addr " ADDR_FMT, ADDR_ARGS(*addr));
            return l_rc;
        }
    }
    log_it(ZYR_LOG_DEBUG, "Link " ADDR_FMT " successfully added", ADDR_ARGS(*addr));
    return 0;
}

// The result is a buffer of the calling thread, overwritten by the next call there; copy it to
// keep it. For an open network, a "ca" network listing the node and a "ca" network that does not,
// it holds 1, 1, 0. NULL with a count of 0 means there are no networks.
extern "C" const uint8_t *zyr_chain_net_acl_for_node(uint64_t node_addr, size_t *count)
{
    thread_local std::vector<uint8_t> tl_acl;
    tl_acl.clear();
    for (zyr_chain_net_t *n = zyr_chain_net_iter_start(); n; n = zyr_chain_net_iter_next(n))
        tl_acl.push_back(s_node_allowed(n, node_addr));
    if (count)
        *count = tl_acl.size();
    return tl_acl.empty() ? nullptr : tl_acl.data();
}

// Switches both users of the access lists together: the channel's source and the listener's
// handshake callback. Off clears both.
extern "C" void zyr_chain_net_acl_install(bool on)
{
    zyr_stream_ch_chain_net_set_acl_source(on ? s_acl_of_channel : nullptr);
    zyr_enc_http_set_acl_callback(on ? s_net_set_acl : nullptr);
}

extern "C" const zyr_link_manager_callbacks_t *zyr_chain_net_link_callbacks(void) { return &c_callbacks; }

// Returns 0 once the request is queued, which says nothing yet about the balancer's answer; -1 for
// an unknown network, -2 when its target state is offline, -5 when no seed resolves, memory runs
// out or queueing fails.
extern "C" int zyr_chain_net_link_request(uint64_t net_id)
{
    zyr_chain_net_t *l_net = zyr_chain_net_by_id(net_id);
    if (!l_net) {
        zyr_log_sanity();
        return -1;
    }
    if (zyr_chain_net_get_target_state(l_net) == NET_STATE_OFFLINE)
        return -2;
    // Emitted before a seed is looked for, so the event goes out even if the request then fails
    // with -5.
    if (zyr_chain_net_get_state(l_net) == NET_STATE_LINKS_PREPARE)
        zyr_chain_net_control_event_emit(l_net, 2, 0);
    std::string l_cause;
    const zyr_chain_net_host *l_seed = s_balancer_link_from_cfg(l_net, l_cause);
    auto *l_req = l_seed ? (zyr_balancer_request_info_t *)calloc(1, sizeof(zyr_balancer_request_info_t)) : nullptr;
    if (!l_req) {
        if (l_seed)
            zyr_log_alloc_error();
        s_link_request_failed(l_net, l_cause);
        return -5;
    }
    s_link_request_failing_ended(l_net, "a seed host is asked now");
    // The host is copied into the request, which therefore does not depend on seed_hosts once it
    // runs on another thread. The network itself is passed as a pointer, which is why deletion has
    // to wait.
    snprintf(l_req->host, sizeof(l_req->host), "%s", l_seed->host.c_str());
    l_req->port = l_seed->port;
    l_req->net = l_net;
    l_req->net_id = l_net->id;
    l_req->kind = ZYR_BALANCER_HTTP;
    {
        std::lock_guard g(s_queued_lock);
        // Counted before queueing, since the callback may run before the call below returns.
        // Counting afterwards would let it take the count from 0 to -1, and a waiter could see 0
        // while a request is still running.
        s_queued++;
    }
    if (zyr_proc_thread_callback_add_pri(zyr_proc_thread_get_auto(), [](void *a_arg) {
            // Runs outside the lock, so other requests can be queued meanwhile; the count drops
            // only after the network is no longer read here.
            zyr_chain_net_balancer_request((zyr_balancer_request_info_t *)a_arg);
            std::lock_guard g(s_queued_lock);
            s_queued--;
            s_queued_done.notify_all();
            return false;
        }, l_req, ZYR_QUEUE_MSG_PRIORITY_NORMAL) != 0) {
        // The callback will not run, so the request is freed and its count taken back here;
        // otherwise a waiter would sit out its whole timeout.
        free(l_req);
        std::lock_guard g(s_queued_lock);
        s_queued--;
        s_queued_done.notify_all();
        return -5;
    }
    return 0;
}

// True as soon as no request is queued or running, at once if there is none; false if some remain
// at the timeout. It does not hold back new requests, so these must have stopped before the
// networks are deleted on the strength of the result.
extern "C" bool zyr_chain_net_link_requests_wait(int timeout_ms)
{
    std::unique_lock g(s_queued_lock);
    return s_queued_done.wait_for(g, std::chrono::milliseconds(timeout_ms), [] { return s_queued == 0; });
}

// The caller frees the returned text; it is NULL if the copy cannot be allocated. Networks are
// keyed by name, so two with the same name would leave only the later one.
extern "C" char *zyr_chain_net_nets_info_json(int version)
{
    json_object *o = json_object_new_object();
    json_object_object_add(o, "class", json_object_new_string(version == 1 ? "NetsInfo" : "nets_info"));
    json_object *l_nets = json_object_new_object();
    for (zyr_chain_net_t *n = zyr_chain_net_iter_start(); n; n = zyr_chain_net_iter_next(n)) {
        json_object *l_net = json_object_new_object();
        zyr_chain_net_status_add_keys(l_net, n, version);
        json_object_object_add(l_nets, n->name, l_net);
    }
    json_object_object_add(o, "networks", l_nets);
    json_object_object_add(o, version == 1 ? "errorMessage" : "error_message", json_object_new_string(" "));
    // Duplicated because the serialized string is released together with the object on the next
    // line.
    char *l_text = strdup(json_object_to_json_string_ext(o, JSON_C_TO_STRING_PLAIN | JSON_C_TO_STRING_NOSLASHESCAPE));
    json_object_put(o);
    return l_text;
}
