// The balancer; see zyr_chain_net_balancer.h.
#include "chain/node/net/zyr_chain_net_balancer.h"

#include <json-c/json.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>

#include <algorithm>
#include <atomic>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "chain/node/net/zyr_chain_net_links.h"
#include "chain/node/net/zyr_chain_node.h"
#include "sdk/core/zyr_clock.h"
#include "sdk/core/zyr_base64.h"
#include "sdk/core/zyr_config.h"
#include "sdk/core/zyr_log.h"
#include "sdk/io/zyr_cli_server.h"
#include "sdk/io/zyr_client_http.h"
#include "sdk/io/zyr_events.h"
#include "sdk/net/zyr_link_manager.h"
#include "sdk/net/zyr_stream.h"

// Finds peer nodes for a network and adds them as links. A request first uses the node states
// known locally and asks a remote balancer over HTTP only for the number still lacking. The reply
// arrives later in one of two callbacks, which receive the request object and free it. A failed
// HTTP exchange stores a time per network, and new requests for that network are turned away until
// the cooling period has passed. The same local candidates can also be printed as a text table.
#define LOG_TAG "zyr_chain_net_balancer"

// Reply bytes are copied straight into an array of this struct, so padding or a changed field
// would shift each link after the first.
static_assert(sizeof(zyr_balancer_link_t) == ZYR_BALANCER_LINK_SIZE, "a link of 266 bytes");

namespace {

// Guards s_failed_at only; s_needed_source is atomic and is read without it.
std::mutex s_items_lock;
std::map<uint64_t, uint64_t> s_failed_at;  // network id -> time of the last failed HTTP request
// While this is null, the number of links needed comes from the link manager.
std::atomic<size_t (*)(uint64_t)> s_needed_source{nullptr};

const char *s_kind_text(int a_kind)
{
    return a_kind == ZYR_BALANCER_HTTP ? "HTTP" : a_kind == ZYR_BALANCER_DNS ? "DNS" : "UNDEFINED";
}

// A time of 0 clears the mark, so the next request does not wait.
void s_set_failed(uint64_t a_net_id, uint64_t a_time)
{
    std::lock_guard g(s_items_lock);
    s_failed_at[a_net_id] = a_time;
}

// Version 1 uses camel case keys, other versions use underscores. A null host stands for a locally
// found link: the address becomes "localhost" and no port is added. The caller owns the object and
// passes it to s_send_event, which releases it.
json_object *s_balancer_states_json_collect(zyr_chain_net_t *a_net, const char *a_host, uint16_t a_port, int a_version)
{
    bool v1 = a_version == 1;
    json_object *o = json_object_new_object();
    json_object_object_add(o, "class", json_object_new_string("BalancerRequest"));
    json_object_object_add(o, v1 ? "networkName" : "network_name", json_object_new_string(a_net->name));
    json_object_object_add(o, v1 ? "hostAddress" : "host_address", json_object_new_string(a_host ? a_host : "localhost"));
    if (a_host)
        json_object_object_add(o, v1 ? "hostPort" : "host_port", json_object_new_int(a_port));
    return o;
}

// Takes over the object. The JSON text belongs to the object, so the release must come after the
// send.
void s_send_event(json_object *o)
{
    (void)zyr_notify_server_send_mt(json_object_to_json_string_ext(o, JSON_C_TO_STRING_PLAIN | JSON_C_TO_STRING_NOSLASHESCAPE));
    json_object_put(o);
}

void s_balancer_link_prepare_success(zyr_chain_net_t *a_net, const std::vector<zyr_balancer_link_t> &a_links,
                                     const char *a_host, uint16_t a_port)
{
    for (const zyr_balancer_link_t &l : a_links) {
        zyr_stream_node_addr_t l_addr = {l.node_addr};
        // One byte longer than the field and zeroed, so a host that fills the whole field still
        // ends in a null byte.
        char l_host[sizeof(l.host) + 1] = {};
        memcpy(l_host, l.host, sizeof(l.host));
        // An event goes out only for a link that was accepted; a refused one is passed over and
        // the rest are still tried.
        if (zyr_chain_net_link_add(a_net, &l_addr, l_host, l.port) == 0)
            s_send_event(s_balancer_states_json_collect(a_net, a_host, a_port, zyr_cli_server_get_version()));
    }
}

// a_errno is a transport error or an HTTP status, depending on the callback: a 404 reply is
// reported as "connection errno 404".
void s_balancer_link_prepare_error(zyr_balancer_request_info_t *a_req, int a_errno)
{
    std::string l_text = std::string("Links from balancer ") + a_req->host + ":" + std::to_string(a_req->port) +
                         " in net " + a_req->net->name + " can't be prepared, connection errno " + std::to_string(a_errno);
    // The min is needed because resize to a plain 255 would pad shorter texts with null bytes.
    l_text.resize(std::min<size_t>(l_text.size(), 255));
    log_it(ZYR_LOG_WARNING, "%s", l_text.c_str());
    int l_version = zyr_cli_server_get_version();
    json_object *o = s_balancer_states_json_collect(a_req->net, a_req->host, a_req->port, l_version);
    json_object_object_add(o, l_version == 1 ? "errorMessage" : "error_message", json_object_new_string(l_text.c_str()));
    s_send_event(o);
}

// The sorted local candidates, at most `needed` (0: all), at most 6 for an external request.
std::vector<zyr_balancer_link_t> s_get_node_addrs(zyr_chain_net_t *a_net, size_t a_needed,
                                                  const std::vector<zyr_stream_node_addr_t> &a_ignored, bool a_external)
{
    std::vector<zyr_balancer_link_t> l_out;
    zyr_list_t *l_list = zyr_chain_node_get_states_list_sort(a_net, a_ignored.data(), a_ignored.size());
    if (!l_list) {
        log_it(ZYR_LOG_DEBUG, "There isn't any nodes to %s list prepare in net %s", a_external ? "external" : "local",
               a_net->name);
        return l_out;
    }
    for (zyr_list_t *it = l_list; it; it = it->next) {
        // A needed count of 0 switches off the first limit. With ten candidates and a needed count
        // of 4, the first four in sorted order are taken.
        if ((a_needed && l_out.size() >= a_needed) || (a_external && l_out.size() >= ZYR_BALANCER_EXTERNAL_MAX))
            break;
        auto *l_item = (const zyr_chain_node_states_info_t *)it->data;
        // The struct starts zeroed and the host copy stops one byte short, so the host is always
        // null-terminated.
        zyr_balancer_link_t l = {};
        l.node_addr = l_item->address;
        memcpy(l.host, l_item->host, sizeof(l.host) - 1);
        l.port = l_item->port;
        l_out.push_back(l);
    }
    // The links were copied by value, so the list and its items can be freed here.
    zyr_list_free_full(l_list, free);
    return l_out;
}

// This node, its current links and the cooling addresses.
std::vector<zyr_stream_node_addr_t> s_get_ignored_node_addrs(zyr_chain_net_t *a_net)
{
    std::vector<zyr_stream_node_addr_t> l_out;
    size_t l_up = 0, l_down = 0, l_cooling = 0;
    // One array holds both groups of links, so its length is l_up plus l_down.
    zyr_stream_node_addr_t *l_links = zyr_link_manager_get_net_links_addrs(a_net->id, &l_up, &l_down, false);
    zyr_stream_node_addr_t *l_cool = zyr_link_manager_get_ignored_addrs(&l_cooling, a_net->id);
    // Counts are cleared when no array came back, so that the inserts below add an empty range
    // instead of reading from a null pointer.
    if (!l_links)
        l_up = l_down = 0;
    if (!l_cool)
        l_cooling = 0;
    // The result is empty only when there are no links, no cooling addresses and no own address;
    // otherwise the own address comes first.
    if (!l_up && !l_down && !l_cooling && !g_node_addr.uint64) {
        log_it(ZYR_LOG_ERROR, "Error forming ignore list in net %s, please check, should be minimum self addr", a_net->name);
    } else {
        l_out.push_back(g_node_addr);
        l_out.insert(l_out.end(), l_links, l_links + l_up + l_down);
        l_out.insert(l_out.end(), l_cool, l_cool + l_cooling);
    }
    free(l_links);
    free(l_cool);
    return l_out;
}

// The request's network as it is now: a reply can come after the network was deleted (its
// layer stopped while the request was under way), and is then dropped.
bool s_net_still_there(zyr_balancer_request_info_t *a_req)
{
    // A request made for a network object keeps it; one made by id looks it up again.
    if (a_req->net_id)
        a_req->net = zyr_chain_net_by_id(a_req->net_id);
    if (a_req->net)
        return true;
    // On false the request is already freed, so a callback must return at once without touching
    // it.
    log_it(ZYR_LOG_DEBUG, "Balancer reply from %s:%u for a network that is gone", a_req->host, (unsigned)a_req->port);
    free(a_req);
    return false;
}

// Handles a completed HTTP exchange with any status. Valid links are added and the failure mark is
// cleared; a bad status or a malformed body sets the mark. The request is freed on each path.
void s_http_success(void *a_body, size_t a_size, void *a_arg, http_status_code a_status)
{
    auto *l_req = (zyr_balancer_request_info_t *)a_arg;
    if (!s_net_still_there(l_req))
        return;
    if (a_status == Http_Status_OK) {
        long l_count = zyr_chain_net_balancer_reply_check(a_body, a_size, l_req->required_links_count);
        if (l_count > 0) {
            log_it(ZYR_LOG_INFO, "Valid balancer response from %s:%u in net %s with %ld links", l_req->host,
                   (unsigned)l_req->port, l_req->net->name, l_count);
            std::vector<zyr_balancer_link_t> l_links((size_t)l_count);
            // The links follow an 8-byte count. For three links, 798 bytes are read from offset 8,
            // which needs a reply of at least 806 bytes; reply_check has already ensured that.
            memcpy(l_links.data(), (const uint8_t *)a_body + 8, (size_t)l_count * ZYR_BALANCER_LINK_SIZE);
            s_balancer_link_prepare_success(l_req->net, l_links, l_req->host, l_req->port);
            s_set_failed(l_req->net->id, 0);
            free(l_req);
            return;
        }
        // The expected size printed here is the upper limit, not the only valid size. With four
        // links required it shows 1072, yet a reply of 806 bytes with three links passes.
        log_it(ZYR_LOG_ERROR, "Invalid balancer response size %zu (expected %zu) in net %s from %s:%u", a_size,
               (size_t)8 + (size_t)ZYR_BALANCER_LINK_SIZE * l_req->required_links_count, l_req->net->name, l_req->host,
               (unsigned)l_req->port);
    } else {
        log_it(ZYR_LOG_ERROR, "The server responded with code %d. It is not possible to install the link to %s:%u in net %s",
               (int)a_status, l_req->host, (unsigned)l_req->port, l_req->net->name);
        // Only a bad status sends an error event; a malformed body is just logged. Both then start
        // the cooling period.
        s_balancer_link_prepare_error(l_req, (int)a_status);
    }
    s_set_failed(l_req->net->id, (uint64_t)zyr_clock_wall_s());
    free(l_req);
}

// Called when the exchange itself failed; it starts the cooling period just as a bad status does.
void s_http_error(int a_error, void *a_arg)
{
    auto *l_req = (zyr_balancer_request_info_t *)a_arg;
    if (!s_net_still_there(l_req))
        return;
    s_balancer_link_prepare_error(l_req, a_error);
    s_set_failed(l_req->net->id, (uint64_t)zyr_clock_wall_s());
    free(l_req);
}

}  // namespace

extern "C" long zyr_chain_net_balancer_reply_check(const void *data, size_t size, uint16_t required)
{
    // A count and one link take 8 + 266 = 274 bytes, so anything up to 273 cannot hold a link.
    if (!data || size <= 273)
        return -1;
    uint64_t l_count;
    // Copied out because the body need not be aligned for a 64-bit read; the count is taken in the
    // host's byte order.
    memcpy(&l_count, data, sizeof(l_count));
    // The count is compared with a quotient, so a huge value cannot overflow a multiplication. A
    // reply of 540 bytes has room for (540 - 8) / 266 = 2 links, so a count of 3 is rejected. A
    // count lower than the room available is accepted.
    if (size > 8 + (size_t)ZYR_BALANCER_LINK_SIZE * required || !l_count ||
        l_count > (size - 8) / ZYR_BALANCER_LINK_SIZE)
        return -1;
    return (long)l_count;
}

// Takes ownership of the request: the early returns free it, and once HTTP has started the
// callbacks do.
extern "C" void zyr_chain_net_balancer_request(zyr_balancer_request_info_t *request)
{
    // A request made by id has its network looked up now, and again when the reply comes.
    if (request && request->net_id)
        request->net = zyr_chain_net_by_id(request->net_id);
    if (!request || !request->net) {
        zyr_log_sanity();
        free(request);
        return;
    }
    zyr_chain_net_t *l_net = request->net;
    uint64_t l_now = (uint64_t)zyr_clock_wall_s();
    {
        // The lock covers only the time check, so it is not held while links are added or the HTTP
        // request is started.
        std::lock_guard g(s_items_lock);
        // emplace keeps an existing time and inserts 0 for a network seen for the first time,
        // which lets its request through.
        auto l_it = s_failed_at.emplace(l_net->id, 0).first;
        if (l_now < l_it->second + ZYR_BALANCER_COOLING_S) {
            log_it(ZYR_LOG_DEBUG, "Who understands life, he is in no hurry. Dear %s, please wait few seconds", l_net->name);
            free(request);
            return;
        }
    }
    size_t (*l_source)(uint64_t) = s_needed_source.load();
    // Cut to 16 bits to fit required_links_count, which later receives the remainder.
    size_t l_needed = (uint16_t)(l_source ? l_source(l_net->id) : zyr_link_manager_needed_links_count(l_net->id));
    std::vector<zyr_stream_node_addr_t> l_ignored = s_get_ignored_node_addrs(l_net);
    std::vector<zyr_balancer_link_t> l_local = s_get_node_addrs(l_net, l_needed, l_ignored, false);
    if (!l_local.empty()) {
        log_it(ZYR_LOG_INFO, "%zu links successful prepared from global-db in net %s", l_local.size(), l_net->name);
        s_balancer_link_prepare_success(l_net, l_local, nullptr, 0);
        // With five links needed and three found locally, the three are added and the remote
        // balancer is asked for two. Candidates count as found even if zyr_chain_net_link_add
        // refuses them.
        if (l_local.size() >= l_needed) {
            free(request);
            return;
        }
        l_needed -= l_local.size();
    }
    if (!request->host[0] || !request->port) {
        free(request);
        log_it(ZYR_LOG_INFO, "Can't read seed nodes addresses in net %s, work with local balancer only", l_net->name);
        return;
    }
    // The success callback reads this to limit the size of the reply it accepts.
    request->required_links_count = (uint16_t)l_needed;
    log_it(ZYR_LOG_DEBUG, "Start balancer %s request to %s:%u in net %s", s_kind_text(request->kind), request->host,
           (unsigned)request->port, l_net->name);
    const char *l_key = zyr_config_get_item_str_default(g_config, "balancer", "path_key", nullptr);
    // Only the HTTP kind goes further, and it needs a path key. These exits set no failure time,
    // so a later request is not delayed by them.
    if (request->kind != ZYR_BALANCER_HTTP || !l_key || !*l_key) {
        if (request->kind == ZYR_BALANCER_HTTP)
            log_it(ZYR_LOG_ERROR, "No balancer path key in the configuration (\"balancer\"/\"path_key\")");
        free(request);
        return;
    }
    std::vector<uint64_t> l_words;
    // The number of addresses comes first, then the addresses: three ignored nodes make four
    // words, 32 bytes before encoding. An empty list leaves the field empty.
    if (!l_ignored.empty()) {
        l_words.push_back(l_ignored.size());
        for (const zyr_stream_node_addr_t &a : l_ignored)
            l_words.push_back(a.uint64);
    }
    // The string is first sized for the largest encoding, then cut to the length the encoder
    // returned.
    std::string l_encoded(ZYR_ENC_BASE64_ENCODE_SIZE(l_words.size() * 8), '\0');
    l_encoded.resize(l_words.empty() ? 0
                                     : zyr_enc_base64_encode(l_words.data(), l_words.size() * 8, l_encoded.data(),
                                                             ZYR_ENC_DATA_BASE64));
    std::string l_path = std::string("balancer/") + l_key + "?version=2,method=r,needlink=" + std::to_string(l_needed) +
                         ",net=" + l_net->name + ",ignored=" + l_encoded;
    // After a successful start the request belongs to the callbacks, so it must not be used here
    // any more.
    if (!zyr_client_http_request(zyr_events_worker_get_auto(), request->host, request->port, "GET", "text/text",
                                 l_path.c_str(), nullptr, 0, nullptr, s_http_success, s_http_error, request, nullptr))
        log_it(ZYR_LOG_ERROR, "Can't process balancer link %s request in net %s", s_kind_text(ZYR_BALANCER_HTTP),
               l_net->name);
}

// Lists the local candidates with no limit and no ignore list, so nodes already linked can appear
// too. The result comes from strdup, and the caller must free it.
extern "C" char *zyr_chain_net_balancer_get_node_str(zyr_chain_net_t *net)
{
    if (!net) {
        zyr_log_sanity();
        return nullptr;
    }
    std::vector<zyr_balancer_link_t> l_links = s_get_node_addrs(net, 0, {}, false);
    static const char c_line[] = "-----------------------------------------------------------------\n";
    char l_buf[512];
    snprintf(l_buf, sizeof(l_buf), "Balancer link list for total %zu records:\n", l_links.size());
    std::string l_out = l_buf;
    l_out += c_line;
    l_out += "|\t\tNode addr\t|\tHost addr\t\t|\n--Send in balancer http response---------------------------------\n";
    for (size_t i = 0; i < l_links.size(); i++) {
        zyr_stream_node_addr_t l_addr = {l_links[i].node_addr};
        char l_host[257] = {};
        memcpy(l_host, l_links[i].host, 256);
        snprintf(l_buf, sizeof(l_buf), "|\t%s\t|\t%-16s:%u\t|\n", zyr_stream_node_addr_to_str_static_(l_addr).s, l_host,
                 (unsigned)l_links[i].port);
        l_out += l_buf;
        // The marker shows where an external reply would stop, and appears only if something
        // follows it. With a maximum of 6, eight links get it after the sixth row and six links
        // get none.
        if (i + 1 == ZYR_BALANCER_EXTERNAL_MAX && l_links.size() > ZYR_BALANCER_EXTERNAL_MAX)
            l_out += "--Not send in http balancer response-----------------------------\n";
    }
    l_out += c_line;
    return strdup(l_out.c_str());
}

// Forgets the failure times of all networks, so none has to wait before its next request.
extern "C" void zyr_chain_net_balancer_reset(void)
{
    std::lock_guard g(s_items_lock);
    s_failed_at.clear();
}

// Passing null goes back to the link manager's count. The pointer is loaded once per request, so a
// change takes effect from the next load.
extern "C" void zyr_chain_net_balancer_set_needed_source(size_t (*source)(uint64_t)) { s_needed_source = source; }
