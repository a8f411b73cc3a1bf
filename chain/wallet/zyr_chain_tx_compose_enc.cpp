/*
 * The composition's encrypted road: with a certificate configured, a node command goes over
 * the encrypted node client as a JSON-RPC request signed with that certificate. A node client
 * carries the connection state the caller waits on; the encrypted client's stage callbacks
 * move it (CONNECTED on reaching the key exchange, ERROR on a failed stage) under its lock.
 *
 * The encrypted client lives on its reactor worker: it is set up and deleted there, and the
 * node client is freed only after the deletion ran, so no late callback finds it gone.
 */
#include "chain/wallet/zyr_chain_tx_compose.h"
#include "chain/wallet/zyr_chain_node_client.h"

#include "sdk/core/zyr_log.h"
#include "sdk/net/zyr_client.h"
#include "sdk/net/zyr_client_pvt.h"
#include "sdk/net/zyr_json_rpc_request.h"

#include <json-c/json.h>

#include <atomic>
#include <cstring>
#include <string>
#include <vector>

#define LOG_TAG "zyr_chain_tx_compose"

namespace {

std::atomic<int> s_connect_wait_ms{ZYR_CHAIN_TX_COMPOSE_ENC_CONNECT_MS_DEFAULT};

void s_stage_connected_callback(zyr_client_t *client, void *)
{
    if (client && client->_inheritor)
        zyr_chain_node_client_set_state((zyr_chain_node_client_t *)client->_inheritor,
                                        ZYR_NODE_CLIENT_STATE_CONNECTED);
}

void s_stage_connected_error_callback(zyr_client_t *client, bool)
{
    if (client && client->_inheritor)
        zyr_chain_node_client_set_state((zyr_chain_node_client_t *)client->_inheritor, ZYR_NODE_CLIENT_STATE_ERROR);
}

} // namespace

void zyr_chain_tx_compose_set_enc_connect_wait_ms(int wait_ms)
{
    s_connect_wait_ms.store(wait_ms > 0 ? wait_ms : ZYR_CHAIN_TX_COMPOSE_ENC_CONNECT_MS_DEFAULT);
}

json_object *zyr_enc_request_command_to_rpc(const char *request, const char *addr, uint16_t port,
                                            const char *cert_name)
{
    if (!request || !addr || !port) {
        zyr_log_sanity();
        return nullptr;
    }
    size_t host_len = strlen(addr);
    if (host_len > 255) {
        log_it(ZYR_LOG_ERROR, "node address too long");
        return nullptr;
    }
    std::vector<uint8_t> info_buf(sizeof(zyr_chain_node_info_t) + host_len + 1);
    auto *info = (zyr_chain_node_info_t *)info_buf.data();
    info->ext_port = port;
    info->ext_host_len = (uint8_t)host_len;
    memcpy(info->ext_host, addr, host_len + 1);

    // Method: the text before the first ';'; the one parameter: the whole text, ',' read as ';'.
    std::string text(request), method = text.substr(0, text.find(';'));
    for (char &ch : text)
        if (ch == ',')
            ch = ';';
    zyr_json_rpc_params_t *params = zyr_json_rpc_params_create();
    zyr_json_rpc_params_add_data(params, text.c_str(), ZYR_JSON_RPC_PARAM_STRING);
    zyr_json_rpc_request_t *rpc = zyr_json_rpc_request_creation(method.c_str(), params,
                                                                zyr_json_rpc_response_get_new_id(), 2);
    zyr_chain_node_client_t *node = zyr_chain_node_client_create(nullptr, info, nullptr, nullptr);
    zyr_client_t *client = node && rpc ? zyr_client_new(s_stage_connected_error_callback, nullptr) : nullptr;
    if (!client) {
        log_it(ZYR_LOG_CRITICAL, "%s", c_error_memory_alloc);
        zyr_json_rpc_request_free(rpc);
        zyr_chain_node_client_close_unsafe(node);
        return nullptr;
    }
    client->_inheritor = node;
    zyr_worker_t *worker = client->_internal ? client->_internal->worker : nullptr;
    struct uplink {
        zyr_client_t *c;
        const char *addr;
        uint16_t port;
    } up = {client, addr, port};
    zyr_chain_node_client_run_on_worker(worker, [](void *arg) {
        auto *u = (uplink *)arg;
        zyr_client_set_uplink_unsafe(u->c, nullptr, u->addr, u->port);
    }, &up);
    zyr_client_go_stage(client, ZYR_CLIENT_STAGE_ENC, s_stage_connected_callback);

    json_object *answer = nullptr;
    int rc = zyr_chain_node_client_wait(node, ZYR_NODE_CLIENT_STATE_CONNECTED, s_connect_wait_ms.load());
    if (rc) {
        log_it(ZYR_LOG_ERROR, "request failed, error code: %d", rc);
    } else {
        int sent = zyr_json_rpc_request_send(client->_internal, rpc, &answer, cert_name);
        if (sent != ZYR_JSON_RPC_SEND_OK)
            log_it(ZYR_LOG_ERROR, "encrypted request failed, result %d", sent);
    }
    zyr_json_rpc_request_free(rpc);
    zyr_chain_node_client_run_on_worker(worker, [](void *arg) {
        auto *c = (zyr_client_t *)arg;
        c->_inheritor = nullptr;
        zyr_client_delete_unsafe(c);
    }, client);
    zyr_chain_node_client_close_unsafe(node);
    return answer;
}
