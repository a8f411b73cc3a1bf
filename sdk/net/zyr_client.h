/*
 * The encrypted node client: a client of one node that climbs a fixed ladder of stages. A
 * key-exchange handshake over HTTP gives an encrypted session (ENC), an encrypted stream-control
 * request opens a stream (STREAM_CTL), a TCP connection carries it (STREAM_SESSION,
 * STREAM_CONNECTED) and stream channels exchange packets (STREAM).
 *
 * The owner names a target stage; the client walks to it one stage at a time on its worker and
 * reports through the target-reached callback. Failures retry the handshake three times 300 ms
 * apart, then every 20 s (always-reconnect) or not at all; the stage error callback hears of the
 * first failure (false) and of the exhaustion (true).
 *
 * Threads: zyr_client_go_stage and zyr_client_delete_mt may run on any thread; everything else
 * (_unsafe functions, callbacks, timers) runs on the client's worker.
 */
#pragma once

#include <stdbool.h>
#include <stddef.h>
#include <stdint.h>
#include <sys/types.h>

#include "sdk/core/zyr_common.h"
#include "sdk/crypto/zyr_cert.h"
#include "sdk/net/zyr_stream_ch.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef enum zyr_client_stage {
    ZYR_CLIENT_STAGE_BEGIN = 0,
    ZYR_CLIENT_STAGE_ENC = 1,
    ZYR_CLIENT_STAGE_STREAM_CTL = 2,
    ZYR_CLIENT_STAGE_STREAM_SESSION = 3,
    ZYR_CLIENT_STAGE_STREAM_CONNECTED = 4,
    ZYR_CLIENT_STAGE_STREAM = 5,
} zyr_client_stage_t;

typedef enum zyr_client_stage_status {
    ZYR_CLIENT_STAGE_STATUS_NONE = 0,
    ZYR_CLIENT_STAGE_STATUS_IN_PROGRESS = 1,
    ZYR_CLIENT_STAGE_STATUS_ERROR = 2,
    ZYR_CLIENT_STAGE_STATUS_DONE = 3,
    ZYR_CLIENT_STAGE_STATUS_COMPLETE = 4,
} zyr_client_stage_status_t;

typedef enum zyr_client_error {
    ZYR_CLIENT_ERROR_NO_ERROR = 0,
    ZYR_CLIENT_ERROR_OUT_OF_MEMORY = 1,
    ZYR_CLIENT_ERROR_ENC_NO_KEY = 2,
    ZYR_CLIENT_ERROR_ENC_WRONG_KEY = 3,
    ZYR_CLIENT_ERROR_ENC_SESSION_CLOSED = 4,
    ZYR_CLIENT_ERROR_STREAM_CTL_ERROR = 5,
    ZYR_CLIENT_ERROR_STREAM_CTL_ERROR_AUTH = 6,
    ZYR_CLIENT_ERROR_STREAM_CTL_ERROR_RESPONSE_FORMAT = 7,
    ZYR_CLIENT_ERROR_STREAM_CONNECTION_ERROR = 8,
    ZYR_CLIENT_ERROR_STREAM_RESPONSE_WRONG = 9,
    ZYR_CLIENT_ERROR_STREAM_RESPONSE_TIMEOUT = 10,
    ZYR_CLIENT_ERROR_STREAM_FREEZED = 11,
    ZYR_CLIENT_ERROR_STREAM_ABORTED = 12,
    ZYR_CLIENT_ERROR_NETWORK_CONNECTION_REFUSED = 13,
    ZYR_CLIENT_ERROR_NETWORK_CONNECTION_TIMEOUT = 14,
    ZYR_CLIENT_ERROR_INCORRECT_CLIENT_STAGE = 15,
    ZYR_CLIENT_ERROR_INCORRECT_CLIENT_ADDRESS = 16,
} zyr_client_error_t;

#define ZYR_CLIENT_PROTOCOL_VERSION 26
#define ZYR_CLIENT_MAX_ATTEMPTS 3
#define ZYR_CLIENT_RECONNECT_DELAY_MS 300
#define ZYR_CLIENT_RECONNECT_LONG_DELAY_S 20
#define ZYR_CLIENT_TIMEOUT_ACTIVE_AFTER_CONNECT_S 15
#define ZYR_CLIENT_ENC_INIT_SEGMENT_LEN 17
/* Bounds on a node's replies. The session key id goes back to the node as the value of
 * the KeyID header, which holds at most 1023 characters; protocol versions are small
 * numbers (26 now), so anything past 65535 or below 0 is no version at all. */
#define ZYR_CLIENT_SESSION_KEY_ID_MAX 1023
#define ZYR_CLIENT_PROTOCOL_VERSION_MAX 65535

typedef struct zyr_client zyr_client_t;
typedef struct zyr_client_pvt zyr_client_pvt_t;
typedef void (*zyr_client_callback_t)(zyr_client_t *a_client, void *a_arg);
// Stage error callback: a_exhausted is false at the first failure, true when the quick
// reconnect attempts are used up.
typedef void (*zyr_client_callback_error_t)(zyr_client_t *a_client, bool a_exhausted);

struct zyr_client {
    char *active_channels;  // owned
    zyr_stream_node_addr_t uplink_addr;
    char uplink_host[256];
    uint16_t uplink_port;
    zyr_cert_t *auth_cert;  // borrowed from the certificate registry
    uint8_t is_always_reconnect;
    uint8_t queue_when_not_streaming;
    uint8_t free_callbacks_arg;
    uint32_t stage_target;
    zyr_client_callback_t stage_target_success_callback;
    zyr_client_callback_error_t stage_status_error_callback;
    void *callbacks_arg;
    zyr_client_pvt_t *_internal;  // owned
    void *_inheritor;             // the owner's reference, not touched by the client
};

const char *zyr_client_stage_str(uint32_t a_stage);
const char *zyr_client_stage_status_str(uint32_t a_status);
const char *zyr_client_error_str(uint32_t a_error);

// New client, owned by the caller until zyr_client_delete_mt / zyr_client_delete_unsafe.
zyr_client_t *zyr_client_new(zyr_client_callback_error_t a_stage_status_error_callback, void *a_callbacks_arg);
void zyr_client_set_uplink_unsafe(zyr_client_t *a_client, const zyr_stream_node_addr_t *a_node, const char *a_host,
                                  uint16_t a_port);
void zyr_client_set_active_channels_unsafe(zyr_client_t *a_client, const char *a_channels);
void zyr_client_set_auth_cert(zyr_client_t *a_client, const char *a_cert_name);
void zyr_client_set_is_always_reconnect(zyr_client_t *a_client, bool a_value);
void zyr_client_go_stage(zyr_client_t *a_client, uint32_t a_stage_target, zyr_client_callback_t a_stage_end_callback);
int zyr_client_get_stage(zyr_client_t *a_client);
const char *zyr_client_get_stage_str(zyr_client_t *a_client);
const char *zyr_client_get_stage_status_str(zyr_client_t *a_client);
const char *zyr_client_get_error_str(zyr_client_t *a_client);
uint32_t zyr_client_get_stream_id(zyr_client_t *a_client);
zyr_stream_ch_t *zyr_client_get_stream_ch_unsafe(zyr_client_t *a_client, uint8_t a_ch_id);
ssize_t zyr_client_write_unsafe(zyr_client_t *a_client, char a_ch_id, uint8_t a_type, const void *a_data,
                                size_t a_data_size);
int zyr_client_delete_mt(zyr_client_t *a_client);
void zyr_client_delete_unsafe(zyr_client_t *a_client);

// The 17-character path segment (lower-case letters and digits) that names the handshake to the
// node; it must match the node's. -1 when the text is not such a segment.
int zyr_client_set_enc_init_segment(const char *a_segment);
const char *zyr_client_get_enc_init_segment(void);

#ifdef __cplusplus
}
#endif
