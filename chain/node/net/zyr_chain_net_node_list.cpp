// Node list requests; see zyr_chain_net_node_list.h.
#include "chain/node/net/zyr_chain_net_node_list.h"

#include <stdlib.h>
#include <string.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <new>
#include <string>

#include "chain/node/net/zyr_chain_net_load.h"
#include "sdk/core/zyr_log.h"
#include "sdk/io/zyr_client_http.h"
#include "sdk/io/zyr_events.h"
#include "sdk/net/global_db/zyr_global_db.h"
#include "sdk/net/zyr_cluster.h"
#include "sdk/net/zyr_stream.h"

// Asks the network's authorised nodes in turn over HTTP to change the node list, and looks up a
// stored record by its host text. The nodes come from the role members of the nodes cluster, and
// each one's host and port from its stored node info. HTTP callbacks pass the answer to the
// waiting caller through one shared context, where code 0 means that no answer has come yet.
#define LOG_TAG "zyr_chain_net_node_list"

namespace {

constexpr int c_role_authorized = 3;
std::atomic<uint32_t> s_slice_ms{8000};

// Shared by the waiter and every request started with it: each request holds its own
// reference until one of its callbacks has run.
struct request_ctx {
    std::mutex lock;
    std::condition_variable cv;
    int code = 0;
};

// Ends one request: stores its code under the lock, wakes the waiter, then drops the request's
// reference. The reference goes last because it may be the only thing keeping the mutex and
// condition variable alive once the waiter has returned.
void s_store(std::shared_ptr<request_ctx> *a_ref, int a_code)
{
    {
        std::lock_guard g((*a_ref)->lock);
        (*a_ref)->code = a_code;
    }
    (*a_ref)->cv.notify_all();
    delete a_ref;
}

void s_net_node_link_prepare_success(void *a_body, size_t a_size, void *a_arg, http_status_code)
{
    // An empty body carries no code, so it counts as 7.
    s_store((std::shared_ptr<request_ctx> *)a_arg, a_body && a_size ? ((const uint8_t *)a_body)[0] : 7);
}

void s_net_node_link_prepare_error(int a_code, void *a_arg)
{
    log_it(ZYR_LOG_WARNING, "Link prepare error, code %d", a_code);
    // An error code of 0 would look like no answer to the waiter, so it becomes 10.
    s_store((std::shared_ptr<request_ctx> *)a_arg, a_code ? a_code : 10);
}

}  // namespace

extern "C" zyr_stream_node_addr_t *zyr_chain_net_get_authorized_nodes(zyr_chain_net_t *net, size_t *count)
{
    // Zeroed before any return, so a caller looping over a NULL result makes no pass.
    if (count)
        *count = 0;
    if (!net) {
        zyr_log_sanity();
        return nullptr;
    }
    zyr_cluster_t *l_cluster = zyr_chain_net_get_nodes_cluster(net);
    return l_cluster ? zyr_cluster_get_all_members_addrs(l_cluster, count, c_role_authorized) : nullptr;
}

extern "C" bool zyr_chain_net_is_my_node_authorized(zyr_chain_net_t *net)
{
    if (!net) {
        zyr_log_sanity();
        return false;
    }
    zyr_cluster_t *l_cluster = zyr_chain_net_get_nodes_cluster(net);
    // Before the loading step there is no cluster, and the answer is false.
    return l_cluster && zyr_cluster_member_find_role(l_cluster, &g_node_addr) == c_role_authorized;
}

extern "C" void zyr_chain_net_node_list_set_wait_slice(uint32_t ms) { s_slice_ms = ms ? ms : 8000; }

extern "C" int zyr_chain_net_node_list_request(zyr_chain_net_t *net, uint16_t port, bool sync, char method)
{
    if (!net)
        return -1;
    std::shared_ptr<request_ctx> l_ctx;
    try {
        l_ctx = std::make_shared<request_ctx>();
    } catch (const std::bad_alloc &) {
        zyr_log_alloc_error();
        return -4;
    }
    // With method 'a' and port 8079 the path reads
    // nodelist_add/node_list_hash?version=1,method=a,addr=(the address in
    // decimal),port=8079,net=(the name).
    char l_path[512];
    snprintf(l_path, sizeof(l_path), "%s/%s?version=1,method=%c,addr=%llu,port=%hu,net=%s", "nodelist_add",
             "node_list_hash", method, (unsigned long long)g_node_addr.uint64, port, net->name);
    size_t l_count = 0;
    zyr_stream_node_addr_t *l_nodes = zyr_chain_net_get_authorized_nodes(net, &l_count);
    // Stays 2 when there are no authorised nodes, none has a readable record or no request starts.
    int l_result = 2;
    for (size_t i = 0; i < l_count; i++) {
        zyr_chain_node_info_record_t *l_info = zyr_chain_node_info_read(net, &l_nodes[i]);
        if (!l_info)
            continue;
        // The callback argument is a plain pointer, so a heap copy of the shared pointer carries
        // the reference; whichever callback runs frees it through s_store.
        auto *l_ref = new (std::nothrow) std::shared_ptr<request_ctx>(l_ctx);
        if (!l_ref) {
            free(l_info);
            zyr_log_alloc_error();
            break;
        }
        uint64_t l_started =
            zyr_client_http_request(zyr_events_worker_get_auto(), l_info->ext_host, l_info->ext_port, "GET", "text/text",
                                    l_path, nullptr, 0, nullptr, s_net_node_link_prepare_success,
                                    s_net_node_link_prepare_error, l_ref, nullptr);
        free(l_info);
        if (!l_started) {
            // Not started: the callbacks do not run for it.
            delete l_ref;
            continue;
        }
        // Without sync the first request that starts ends the loop, and 1 then means started, not
        // added.
        if (!sync) {
            l_result = 1;
            break;
        }
        {
            std::unique_lock l_lock(l_ctx->lock);
            while (!l_ctx->code) {
                // The predicate is tested under the lock, so an answer that came before the wait
                // is seen at once and a spurious wake-up goes on waiting. After 8000 ms without
                // one the code becomes 9 and the next node is asked.
                if (!l_ctx->cv.wait_for(l_lock, std::chrono::milliseconds(s_slice_ms.load()),
                                        [&] { return l_ctx->code != 0; })) {
                    l_ctx->code = 9;
                    break;
                }
            }
            l_result = l_ctx->code;
            // Cleared for the next node, whose wait would otherwise end at once with this code.
            l_ctx->code = 0;
        }
        // Added, exists already and removed end the search. Any other code is logged and the next
        // node tried; if the last node answers 3, the caller gets 3.
        if (l_result == 1 || l_result == 6 || l_result == 8)
            break;
        switch (l_result) {
        case 2: log_it(ZYR_LOG_WARNING, "No server"); break;
        case 3: log_it(ZYR_LOG_WARNING, "Didn't add your addres node to node list"); break;
        case 4: log_it(ZYR_LOG_WARNING, "Can't calculate hash for your addr"); break;
        case 5: log_it(ZYR_LOG_WARNING, "Can't do handshake for your node"); break;
        default: log_it(ZYR_LOG_WARNING, "Can't process node list HTTP request, error %d", l_result); break;
        }
    }
    free(l_nodes);
    return l_result;
}

extern "C" zyr_chain_node_info_record_t *zyr_chain_node_list_ip_check(const zyr_chain_node_info_record_t *info,
                                                                      zyr_chain_net_t *net)
{
    if (!info || !net) {
        zyr_log_sanity();
        return nullptr;
    }
    char *l_group = zyr_chain_node_list_group(net);
    size_t l_count = 0;
    zyr_global_db_obj_t *l_objs = l_group ? zyr_global_db_get_all_sync(l_group, &l_count) : nullptr;
    free(l_group);
    zyr_chain_node_info_record_t *l_found = nullptr;
    std::string l_host(info->ext_host, info->ext_host_len);
    for (size_t i = 0; i < l_count && !l_found; i++) {
        const zyr_global_db_obj_t &o = l_objs[i];
        // Skips values that do not hold a whole host before their bytes are read.
        if (!zyr_chain_node_info_holds_host(o.value, o.value_len))
            continue;
        // The head's last byte is the host length and the text follows it. For a host of 11
        // characters the byte must be 11 before 11 bytes are compared, so a mere prefix does not
        // match.
        size_t l_len = o.value[ZYR_CHAIN_NODE_INFO_HEAD_SIZE - 1];
        if (l_len != l_host.size() || memcmp(o.value + ZYR_CHAIN_NODE_INFO_HEAD_SIZE, l_host.data(), l_len))
            continue;
        // The extra zeroed byte terminates the host text, and the copy outlives the objects
        // released below.
        l_found = (zyr_chain_node_info_record_t *)calloc(1, ZYR_CHAIN_NODE_INFO_HEAD_SIZE + l_len + 1);
        if (l_found)
            memcpy(l_found, o.value, ZYR_CHAIN_NODE_INFO_HEAD_SIZE + l_len);
    }
    zyr_global_db_objs_delete(l_objs, l_count);
    return l_found;
}
