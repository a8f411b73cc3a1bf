/*
 * Node client: one connection from this process to another node, with a connection state
 * other threads wait for with a time-out. State changes are made under the client's mutex
 * and announced on its condition variable (monotonic clock).
 *
 * Connect drives an encrypted client (sdk/net) to its streaming stage: CONNECT when it starts,
 * CONNECTED when the stream is up, DISCONNECTED after the last failed attempt (earlier failed
 * attempts reach the error callback with code 22). The channel packet handlers of node-side
 * users ("N", "R") are not installed here. The encrypted client lives on its reactor worker;
 * close deletes it there before freeing the node client.
 */
#pragma once
#include <stdbool.h>
#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef enum zyr_chain_node_client_state {
    ZYR_NODE_CLIENT_STATE_ERROR = -1,
    ZYR_NODE_CLIENT_STATE_DISCONNECTED = 0,
    ZYR_NODE_CLIENT_STATE_PING = 3,
    ZYR_NODE_CLIENT_STATE_PONG = 4,
    ZYR_NODE_CLIENT_STATE_CONNECT = 5,
    ZYR_NODE_CLIENT_STATE_CONNECTED = 100,
    ZYR_NODE_CLIENT_STATE_CHECKED = 130,
    ZYR_NODE_CLIENT_STATE_NODE_ADDR = 140,
} zyr_chain_node_client_state_t;

/* A node's info record: address, external port, host length, host text and its zero. */
typedef struct __attribute__((packed)) zyr_chain_node_info {
    uint64_t node_addr;
    uint16_t ext_port;
    uint8_t ext_host_len;
    char ext_host[];
} zyr_chain_node_info_t;

typedef struct zyr_chain_node_client zyr_chain_node_client_t;
typedef void (*zyr_chain_node_client_callback_t)(zyr_chain_node_client_t *client, void *arg);
typedef void (*zyr_chain_node_client_callback_error_t)(zyr_chain_node_client_t *client, int error, void *arg);

/* Five slots: connected, disconnected, delete, (unused), error. */
typedef struct zyr_chain_node_client_callbacks {
    zyr_chain_node_client_callback_t connected;
    zyr_chain_node_client_callback_t disconnected;
    zyr_chain_node_client_callback_t delete_cb;
    zyr_chain_node_client_callback_t reserved;
    zyr_chain_node_client_callback_error_t error;
} zyr_chain_node_client_callbacks_t;

/* Printed name of a state; "(Undefined node client state)" for others. */
const char *zyr_chain_node_client_state_to_str(int state);

int zyr_chain_node_client_init(void);
/* New client in state DISCONNECTED holding a copy of the info record (caller closes it), or
 * NULL for a missing record. net may be NULL. */
/* Where connect finds the certificate a network's node client authenticates with (the node
 * reads "general" "auth_cert" of the network's file): installed by the node's network layer;
 * without one, or for a NULL answer, the client gives none. */
typedef const char *(*zyr_chain_node_client_auth_cert_of_t)(void *net);
void zyr_chain_node_client_set_auth_cert_source(zyr_chain_node_client_auth_cert_of_t source);

zyr_chain_node_client_t *zyr_chain_node_client_create(void *net, const zyr_chain_node_info_t *node_info,
                                                      const zyr_chain_node_client_callbacks_t *callbacks,
                                                      void *callbacks_arg);
/* Starts the connection (active_channels: one-letter channel ids): false for a missing client
 * or info, a host that is empty or "::", a port of 0, or when no encrypted client can be
 * made. */
bool zyr_chain_node_client_connect(zyr_chain_node_client_t *client, const char *active_channels);
/* Create and connect; NULL, with nothing left behind, when either fails. */
zyr_chain_node_client_t *zyr_chain_node_client_create_n_connect(void *net, const zyr_chain_node_info_t *node_info,
                                                                const char *active_channels,
                                                                const zyr_chain_node_client_callbacks_t *callbacks,
                                                                void *callbacks_arg);
/* 0 when the state is or becomes waited_state; -1 time-out (timeout_ms / 1000 whole seconds
 * per wait); -2 the state moved elsewhere or cannot reach the waited one (a state up to 99
 * never reaches one above 100 by waiting); -3 no client; -4 the wait itself failed. */
int zyr_chain_node_client_wait(zyr_chain_node_client_t *client, int waited_state, int timeout_ms);
/* Current state (ERROR for NULL). */
int zyr_chain_node_client_get_state(zyr_chain_node_client_t *client);
/* Sets the state under the mutex and wakes every waiter: what the connection's stage and
 * packet callbacks do. */
void zyr_chain_node_client_set_state(zyr_chain_node_client_t *client, int state);
/* Runs fn(arg) on the reactor worker (at once when called there or with no worker) and waits
 * until it ran: how code off the worker touches what belongs to it. */
typedef struct zyr_worker zyr_worker_t;
void zyr_chain_node_client_run_on_worker(zyr_worker_t *worker, void (*fn)(void *), void *arg);

/* The stream channel of that id of a connected client, looked up on the client's worker
 * (borrowed: valid while the stream lives), or NULL. */
typedef struct zyr_stream_ch zyr_stream_ch_t;
zyr_stream_ch_t *zyr_chain_node_client_get_stream_ch(zyr_chain_node_client_t *client, uint8_t ch_id);

/* Closes and frees the client (calls its delete callback, deletes its encrypted client on
 * that client's worker). 0; -1 for NULL. Never from a callback of this client. */
int zyr_chain_node_client_close_mt(zyr_chain_node_client_t *client);
int zyr_chain_node_client_close_unsafe(zyr_chain_node_client_t *client);

#ifdef __cplusplus
}
#endif
