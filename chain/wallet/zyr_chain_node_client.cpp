/*
 * Node client states and the wait on them. The mutex guards the state; every change is
 * followed by a broadcast on the condition variable, which uses the monotonic clock so that
 * a wall-clock jump neither shortens nor stretches a wait.
 */
#include "chain/wallet/zyr_chain_node_client.h"

#include "sdk/core/zyr_log.h"
#include "sdk/net/zyr_client.h"
#include "sdk/net/zyr_client_pvt.h"

#include <atomic>
#include <pthread.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>

#define LOG_TAG "zyr_chain_node_client"

struct zyr_chain_node_client {
    int state;
    void *net;
    zyr_chain_node_info_t *info;
    size_t info_size;
    pthread_cond_t cond;
    pthread_mutex_t mutex;
    uint64_t remote_node_addr;
    zyr_chain_node_client_callbacks_t callbacks;
    void *callbacks_arg;
    zyr_client_t *client; /* the encrypted client, made by connect; lives on its worker */
};

namespace {

// Stream up: CONNECTED, then the owner's connected callback.
void s_stage_connected_callback(zyr_client_t *client, void *)
{
    auto *nc = client ? (zyr_chain_node_client_t *)client->_inheritor : nullptr;
    if (!nc)
        return;
    uint64_t a = nc->remote_node_addr;
    log_it(ZYR_LOG_NOTICE, "Stream connection with node %04hX::%04hX::%04hX::%04hX [ %s : %hu ] established",
           (unsigned short)(a >> 48), (unsigned short)(a >> 32), (unsigned short)(a >> 16), (unsigned short)a,
           nc->info->ext_host, nc->info->ext_port);
    zyr_chain_node_client_set_state(nc, ZYR_NODE_CLIENT_STATE_CONNECTED);
    if (nc->callbacks.connected)
        nc->callbacks.connected(nc, nc->callbacks_arg);
}

// A failed attempt: the owner hears of it (code 22); the last one also ends the connection.
void s_stage_status_error_callback(zyr_client_t *client, bool last)
{
    auto *nc = client ? (zyr_chain_node_client_t *)client->_inheritor : nullptr;
    if (!nc)
        return;
    if (!last) {
        if (nc->callbacks.error)
            nc->callbacks.error(nc, 22, nc->callbacks_arg);
        return;
    }
    zyr_chain_node_client_set_state(nc, ZYR_NODE_CLIENT_STATE_DISCONNECTED);
    if (nc->callbacks.disconnected)
        nc->callbacks.disconnected(nc, nc->callbacks_arg);
    if (zyr_client_get_stage(client) != ZYR_CLIENT_STAGE_BEGIN)
        zyr_client_go_stage(client, ZYR_CLIENT_STAGE_BEGIN, nullptr);
}

} // namespace

void zyr_chain_node_client_run_on_worker(zyr_worker_t *worker, void (*fn)(void *), void *arg)
{
    if (!worker || zyr_worker_get_current() == worker) {
        fn(arg);
        return;
    }
    struct job {
        void (*fn)(void *);
        void *arg;
        pthread_mutex_t m = PTHREAD_MUTEX_INITIALIZER;
        pthread_cond_t cv = PTHREAD_COND_INITIALIZER;
        bool done = false;
    } j;
    j.fn = fn;
    j.arg = arg;
    zyr_worker_exec_callback_on(
        worker,
        [](void *a) {
            auto *x = (job *)a;
            x->fn(x->arg);
            pthread_mutex_lock(&x->m);
            x->done = true;
            pthread_cond_broadcast(&x->cv);
            pthread_mutex_unlock(&x->m);
        },
        &j);
    pthread_mutex_lock(&j.m);
    while (!j.done)
        pthread_cond_wait(&j.cv, &j.m);
    pthread_mutex_unlock(&j.m);
}

namespace {

} // namespace

const char *zyr_chain_node_client_state_to_str(int state)
{
    switch (state) {
    case ZYR_NODE_CLIENT_STATE_ERROR: return "ERROR";
    case ZYR_NODE_CLIENT_STATE_DISCONNECTED: return "DISCONNECTED";
    case ZYR_NODE_CLIENT_STATE_PING: return "PING";
    case ZYR_NODE_CLIENT_STATE_PONG: return "PONG";
    case ZYR_NODE_CLIENT_STATE_CONNECT: return "CONNECT";
    case ZYR_NODE_CLIENT_STATE_CONNECTED: return "CONNECTED";
    case ZYR_NODE_CLIENT_STATE_CHECKED: return "CHECKED";
    default: return "(Undefined node client state)";
    }
}

int zyr_chain_node_client_init(void) { return 0; }

zyr_chain_node_client_t *zyr_chain_node_client_create(void *net, const zyr_chain_node_info_t *node_info,
                                                      const zyr_chain_node_client_callbacks_t *callbacks,
                                                      void *callbacks_arg)
{
    if (!node_info) {
        log_it(ZYR_LOG_ERROR, "Can't connect to the node: null object node_info");
        return nullptr;
    }
    auto *c = (zyr_chain_node_client_t *)calloc(1, sizeof(zyr_chain_node_client_t));
    size_t size = sizeof(zyr_chain_node_info_t) + node_info->ext_host_len + 1;
    if (c)
        c->info = (zyr_chain_node_info_t *)malloc(size);
    if (!c || !c->info) {
        log_it(ZYR_LOG_CRITICAL, "%s", c_error_memory_alloc);
        free(c);
        return nullptr;
    }
    memcpy(c->info, node_info, size);
    c->info->ext_host[node_info->ext_host_len] = '\0';
    c->info_size = size;
    c->callbacks_arg = callbacks_arg;
    if (callbacks)
        c->callbacks = *callbacks;
    c->net = net;
    pthread_condattr_t attr;
    pthread_condattr_init(&attr);
    pthread_condattr_setclock(&attr, CLOCK_MONOTONIC);
    pthread_cond_init(&c->cond, &attr);
    pthread_condattr_destroy(&attr);
    pthread_mutex_init(&c->mutex, nullptr);
    c->remote_node_addr = node_info->node_addr;
    c->state = ZYR_NODE_CLIENT_STATE_DISCONNECTED;
    return c;
}

namespace {
std::atomic<zyr_chain_node_client_auth_cert_of_t> s_auth_cert_of{nullptr};
}  // namespace

void zyr_chain_node_client_set_auth_cert_source(zyr_chain_node_client_auth_cert_of_t source)
{
    s_auth_cert_of.store(source);
}

bool zyr_chain_node_client_connect(zyr_chain_node_client_t *client, const char *active_channels)
{
    (void)active_channels;
    if (!client || !client->info)
        return false;
    const char *host = client->info->ext_host;
    if (!*host || !strcmp(host, "::") || !client->info->ext_port) {
        log_it(ZYR_LOG_WARNING, "Node client address undefined");
        return false;
    }
    if (!client->client) {
        client->client = zyr_client_new(s_stage_status_error_callback, nullptr);
        if (!client->client)
            return false;
        client->client->_inheritor = client;
        zyr_client_set_is_always_reconnect(client->client, false);
    }
    log_it(ZYR_LOG_INFO, "Connecting to addr %s : %d", host, client->info->ext_port);
    zyr_stream_node_addr_t node = {};
    node.uint64 = client->info->node_addr;
    struct setup {
        zyr_client_t *c;
        zyr_stream_node_addr_t node;
        const char *host;
        uint16_t port;
        const char *channels;
        const char *auth_cert;
    } job = {client->client, node, host, client->info->ext_port, active_channels ? active_channels : "", nullptr};
    // The certificate the network asks its nodes to authenticate with.
    if (zyr_chain_node_client_auth_cert_of_t l_of = s_auth_cert_of.load(); l_of && client->net)
        job.auth_cert = l_of(client->net);
    // The uplink and channels are the client's own: set them on its worker before it starts.
    zyr_chain_node_client_run_on_worker(client->client->_internal->worker, [](void *arg) {
        auto *j = (setup *)arg;
        zyr_client_set_uplink_unsafe(j->c, &j->node, j->host, j->port);
        zyr_client_set_active_channels_unsafe(j->c, j->channels);
        if (j->auth_cert && *j->auth_cert)
            zyr_client_set_auth_cert(j->c, j->auth_cert);
    }, &job);
    zyr_chain_node_client_set_state(client, ZYR_NODE_CLIENT_STATE_CONNECT);
    zyr_client_go_stage(client->client, ZYR_CLIENT_STAGE_STREAM, s_stage_connected_callback);
    return true;
}

zyr_stream_ch_t *zyr_chain_node_client_get_stream_ch(zyr_chain_node_client_t *client, uint8_t ch_id)
{
    if (!client || !client->client)
        return nullptr;
    struct lookup {
        zyr_client_t *c;
        uint8_t id;
        zyr_stream_ch_t *ch;
    } job = {client->client, ch_id, nullptr};
    zyr_chain_node_client_run_on_worker(client->client->_internal->worker, [](void *arg) {
        auto *j = (lookup *)arg;
        j->ch = zyr_client_get_stream_ch_unsafe(j->c, j->id);
    }, &job);
    return job.ch;
}

zyr_chain_node_client_t *zyr_chain_node_client_create_n_connect(void *net, const zyr_chain_node_info_t *node_info,
                                                                const char *active_channels,
                                                                const zyr_chain_node_client_callbacks_t *callbacks,
                                                                void *callbacks_arg)
{
    zyr_chain_node_client_t *c = zyr_chain_node_client_create(net, node_info, callbacks, callbacks_arg);
    if (c && !zyr_chain_node_client_connect(c, active_channels)) {
        // Nothing was started, so no delete callback: the owner never saw this client.
        c->callbacks.delete_cb = nullptr;
        zyr_chain_node_client_close_unsafe(c);
        return nullptr;
    }
    return c;
}

int zyr_chain_node_client_get_state(zyr_chain_node_client_t *client)
{
    if (!client)
        return ZYR_NODE_CLIENT_STATE_ERROR;
    pthread_mutex_lock(&client->mutex);
    int s = client->state;
    pthread_mutex_unlock(&client->mutex);
    return s;
}

void zyr_chain_node_client_set_state(zyr_chain_node_client_t *client, int state)
{
    if (!client)
        return;
    pthread_mutex_lock(&client->mutex);
    client->state = state;
    pthread_cond_broadcast(&client->cond);
    pthread_mutex_unlock(&client->mutex);
}

int zyr_chain_node_client_wait(zyr_chain_node_client_t *client, int waited_state, int timeout_ms)
{
    if (!client) {
        log_it(ZYR_LOG_ERROR, "Can't wait for status for (null) object");
        return -3;
    }
    pthread_mutex_lock(&client->mutex);
    int rc;
    if (client->state == waited_state) {
        log_it(ZYR_LOG_INFO, "We're already in state %s", zyr_chain_node_client_state_to_str(waited_state));
        rc = 0;
    } else if (client->state <= 99 && waited_state > 100) {
        log_it(ZYR_LOG_WARNING, "Waited state can't be achieved");
        rc = -2;
    } else {
        time_t seconds = timeout_ms / 1000;
        for (;;) {
            struct timespec deadline;
            clock_gettime(CLOCK_MONOTONIC, &deadline);
            deadline.tv_sec += seconds;
            int err = pthread_cond_timedwait(&client->cond, &client->mutex, &deadline);
            if (err == ETIMEDOUT) {
                log_it(ZYR_LOG_NOTICE, "Wait for status is stopped by timeout");
                rc = -1;
                break;
            }
            if (err) {
                log_it(ZYR_LOG_CRITICAL, "pthread_cond_timedwait() error %d:\"%s\"", err, strerror(err));
                rc = -4;
                break;
            }
            if (client->state == waited_state) {
                rc = 0;
                break;
            }
            if (waited_state == ZYR_NODE_CLIENT_STATE_CONNECT || client->state != ZYR_NODE_CLIENT_STATE_CONNECT) {
                rc = -2;
                break;
            }
        }
    }
    pthread_mutex_unlock(&client->mutex);
    return rc;
}

int zyr_chain_node_client_close_unsafe(zyr_chain_node_client_t *client)
{
    if (!client)
        return -1;
    uint64_t a = client->remote_node_addr;
    log_it(ZYR_LOG_INFO, "Closing node client to uplink %04hX::%04hX::%04hX::%04hX [ %s : %u ]",
           (unsigned short)(a >> 48), (unsigned short)(a >> 32), (unsigned short)(a >> 16), (unsigned short)a,
           client->info->ext_host, client->info->ext_port);
    if (client->callbacks.delete_cb)
        client->callbacks.delete_cb(client, client->callbacks_arg);
    if (client->client) {
        // Deleted on its worker before the node client goes, so no late callback finds it.
        zyr_client_t *enc = client->client;
        zyr_chain_node_client_run_on_worker(enc->_internal->worker, [](void *arg) {
            auto *e = (zyr_client_t *)arg;
            e->_inheritor = nullptr;
            zyr_client_delete_unsafe(e);
        }, enc);
    }
    pthread_cond_destroy(&client->cond);
    pthread_mutex_destroy(&client->mutex);
    free(client->info);
    free(client);
    return 0;
}

int zyr_chain_node_client_close_mt(zyr_chain_node_client_t *client)
{
    return zyr_chain_node_client_close_unsafe(client);
}
