/*
 * The private part of the encrypted node client: its stage machine state, session keys and the
 * encrypted request of the node's session protocol. Used by the client itself and by the signed
 * JSON-RPC requests, which ride on the same session key, key id header and encodings.
 *
 * Everything here runs on the client's worker, except zyr_client_enc_init_reply_parse and
 * zyr_client_node_sign_check, which only read the bytes they are given, and the reads of the
 * stage, its status and the last error, which the getters of the client make from any thread.
 */
#pragma once

#include <sys/types.h>

#include <atomic>

#include "sdk/core/zyr_list.h"
#include "sdk/io/zyr_client_http.h"
#include "sdk/net/zyr_client.h"

#ifdef __cplusplus
extern "C" {
#endif

// Reply of an encrypted request: the deciphered bytes (zero-terminated, borrowed for the call).
typedef void (*zyr_client_pvt_response_cb_t)(zyr_client_t *a_client, void *a_data, size_t a_data_size);
typedef void (*zyr_client_pvt_error_cb_t)(zyr_client_t *a_client, void *a_arg, int a_error);

struct zyr_client_pvt {
    zyr_client_t *client;
    zyr_stream_t *stream;
    zyr_stream_worker_t *stream_worker;
    zyr_events_socket_t *stream_es;
    uint8_t is_node_verified;
    zyr_worker_t *worker;
    uint64_t http_uuid;  // the current HTTP request, 0 when none

    uint32_t session_key_type;       // SALSA2012 by default
    uint32_t session_key_open_type;  // KYBER by default
    size_t session_key_block_size;
    zyr_enc_key_t *session_key_open;  // key-exchange key, owned
    zyr_enc_key_t *session_key;       // owned
    zyr_enc_key_t *stream_key;        // owned until the stream's session takes it
    uint32_t stream_id;
    char *session_key_id;  // owned, printable text

    uint32_t uplink_protocol_version;
    uint32_t remote_protocol_version;
    // Written on the worker, read by the getters on any thread.
    std::atomic<uint32_t> stage, stage_status, last_error;
    zyr_client_callback_t stage_status_callback;
    uint32_t reconnect_attempts;
    uint8_t is_encrypted, is_encrypted_headers, is_close_session, is_closed_by_timeout;
    int64_t ts_last_active;
    uint8_t is_removing;

    zyr_client_pvt_response_cb_t request_response_callback;
    zyr_client_pvt_error_cb_t request_error_callback;
    void *request_callbacks_arg;

    zyr_list_t *pkt_queue;  // queued packets while no stream is up
    zyr_timerfd_t *reconnect_timer;
};

#define ZYR_CLIENT_PVT(a_client) ((a_client) ? (a_client)->_internal : NULL)

void zyr_client_pvt_stage_transaction_begin(zyr_client_pvt_t *a_pvt, uint32_t a_stage, zyr_client_callback_t a_callback);
void zyr_client_pvt_stage_status_after(zyr_client_pvt_t *a_pvt);
int zyr_client_pvt_queue_add(zyr_client_pvt_t *a_pvt, char a_ch_id, uint8_t a_type, const void *a_data, size_t a_size);

// The encrypted request: path parts and body enciphered with the session key.
void zyr_client_pvt_request_enc(zyr_client_pvt_t *a_pvt, const char *a_path, const char *a_sub_url,
                                const char *a_query, const void *a_request, size_t a_request_size,
                                zyr_client_pvt_response_cb_t a_response_proc, zyr_client_pvt_error_cb_t a_error_proc);
// Base64 kind of the enciphered path parts for the uplink's protocol version.
zyr_enc_data_type_t zyr_client_pvt_url_encoding(const zyr_client_pvt_t *a_pvt);
// A text enciphered with the session key and written in the Base64 kind; owned by the caller,
// NULL on failure.
char *zyr_client_pvt_enc_url_part(zyr_client_pvt_t *a_pvt, const char *a_text, zyr_enc_data_type_t a_kind);
// "KeyID: ...\r\n" and the session-close line; owned by the caller.
char *zyr_client_pvt_key_headers(const zyr_client_pvt_t *a_pvt);
// Stage machine steps of the handshake and stream control (on the worker).
void zyr_client_pvt_enc_init_request(zyr_client_pvt_t *a_pvt);
void zyr_client_pvt_stream_ctl_request(zyr_client_pvt_t *a_pvt);
void zyr_client_pvt_http_close(zyr_client_pvt_t *a_pvt);

// The handshake reply, read from outside bytes. Texts are owned by the record.
typedef struct zyr_client_enc_init_reply {
    char *encrypt_id, *encrypt_msg, *node_sign;
    int64_t protocol_version;  // 0 when absent
} zyr_client_enc_init_reply_t;
// 0 and the members, or -1 for a reply that is not a JSON object with 2 to 4 recognised members,
// or whose session key id is longer than ZYR_CLIENT_SESSION_KEY_ID_MAX bytes once decoded, or whose
// protocol version lies outside 0..ZYR_CLIENT_PROTOCOL_VERSION_MAX.
int zyr_client_enc_init_reply_parse(const void *a_data, size_t a_size, zyr_client_enc_init_reply_t *a_out);
void zyr_client_enc_init_reply_clear(zyr_client_enc_init_reply_t *a_reply);

typedef enum zyr_client_node_sign_result {
    ZYR_CLIENT_NODE_SIGN_ABSENT = 0,    // no signature: an unverified session
    ZYR_CLIENT_NODE_SIGN_VERIFIED = 1,  // valid and made by the uplink's node address
    ZYR_CLIENT_NODE_SIGN_OTHER = 2,     // valid, made by another node
    ZYR_CLIENT_NODE_SIGN_INVALID = 3,   // present and fails the check
} zyr_client_node_sign_result_t;
// Checks the Base64 node signature over the decoded key-exchange answer; a_signer_out gets the
// signer's address for a valid one.
int zyr_client_node_sign_check(const char *a_node_sign_b64, const void *a_answer, size_t a_answer_size,
                               zyr_stream_node_addr_t a_uplink, zyr_stream_node_addr_t *a_signer_out);

#ifdef __cplusplus
}
#endif
