/*
 * Signed JSON-RPC requests to a node over the encrypted client's session.
 *
 * A request (method, typed parameters, id, version) becomes the envelope
 *   {"method":"<m>", "params":<array>, "id":"<id>", "version":"<v>" }
 * with every string escaped as JSON requires. The envelope is signed with a certificate and
 * sent as the signed request body (little-endian):
 *   u32 envelope length + 1 | u32 signature record size | envelope | NUL | signature record
 * enciphered with the client's session key; the reply is deciphered and parsed with json-c.
 *
 * zyr_json_rpc_request_send blocks its caller until the reply, an error or the time-out (15 s by
 * default). The reply arrives on the client's worker, so a call made on that worker is refused
 * instead of waiting for ever. The reply helpers (error lists, typed getters) are in
 * sdk/core/json/zyr_json_rpc_reply.h.
 */
#pragma once

#include <stdbool.h>
#include <stddef.h>
#include <stdint.h>

#include <json-c/json.h>

#include "sdk/core/json/zyr_json_rpc_reply.h"
#include "sdk/crypto/zyr_cert.h"
#include "sdk/net/zyr_client_pvt.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef enum zyr_json_rpc_param_type {
    ZYR_JSON_RPC_PARAM_NULL = 0,
    ZYR_JSON_RPC_PARAM_STRING = 1,
    ZYR_JSON_RPC_PARAM_INTEGER = 2,
    ZYR_JSON_RPC_PARAM_DOUBLE = 3,
    ZYR_JSON_RPC_PARAM_BOOLEAN = 4,
} zyr_json_rpc_param_type_t;

typedef struct zyr_json_rpc_param {
    void *value;  // own copy
    int32_t type;
} zyr_json_rpc_param_t;

typedef struct zyr_json_rpc_params {
    int32_t length;
    zyr_json_rpc_param_t **params;
} zyr_json_rpc_params_t;

typedef struct zyr_json_rpc_request {
    char *method;  // own copy
    int32_t version;
    zyr_json_rpc_params_t *params;  // owned
    uint64_t id;
} zyr_json_rpc_request_t;

// Results of zyr_json_rpc_request_send. Every result but OK is a failure; from
// ZYR_JSON_RPC_SEND_TIMEOUT on, the reply holds a JSON string with its reason.
typedef enum zyr_json_rpc_send_result {
    ZYR_JSON_RPC_SEND_BLOCKING = -2,  // called on the worker that would deliver the reply
    ZYR_JSON_RPC_SEND_PREPARE = -1,   // not sent: signing, enciphering or memory failed; reply untouched
    ZYR_JSON_RPC_SEND_OK = 0,         // reply: the node's parsed answer
    ZYR_JSON_RPC_SEND_TIMEOUT = 1,    // "Response time run out "
    ZYR_JSON_RPC_SEND_WAIT_FAILED = 2,
    ZYR_JSON_RPC_SEND_ERROR_CODE = 3,    // the transport failed: "Response error code: %d"
    ZYR_JSON_RPC_SEND_EMPTY = 4,         // an empty reply
    ZYR_JSON_RPC_SEND_UNDECODABLE = 5,   // a reply that does not decipher to JSON
} zyr_json_rpc_send_result_t;

#define ZYR_JSON_RPC_TIMEOUT_MS 15000

zyr_json_rpc_params_t *zyr_json_rpc_params_create(void);
void zyr_json_rpc_params_add_data(zyr_json_rpc_params_t *a_params, const void *a_value, int32_t a_type);
// New text of the JSON array, freed by the caller; NULL on failure.
char *zyr_json_rpc_params_get_string_json(zyr_json_rpc_params_t *a_params);
void zyr_json_rpc_params_remove_all(zyr_json_rpc_params_t *a_params);

// Takes over the parameter list.
zyr_json_rpc_request_t *zyr_json_rpc_request_creation(const char *a_method, zyr_json_rpc_params_t *a_params,
                                                      uint64_t a_id, int32_t a_version);
void zyr_json_rpc_request_free(zyr_json_rpc_request_t *a_request);
uint64_t zyr_json_rpc_response_get_new_id(void);

// The envelope text of a request (owned by the caller), or NULL.
char *zyr_json_rpc_request_to_json_text(const zyr_json_rpc_request_t *a_request);
// New signed request body (owned by the caller) and its size, or NULL.
uint8_t *zyr_json_rpc_request_sign_by_cert(const zyr_json_rpc_request_t *a_request, const zyr_cert_t *a_cert,
                                           size_t *a_size_out);
// Sets the request's id to 0 and signs it with the named certificate ("node-addr" for NULL).
uint8_t *zyr_json_rpc_request_to_http_str(zyr_json_rpc_request_t *a_request, size_t *a_size_out,
                                          const char *a_cert_name);
// The enciphered body with its path and header text, all owned by the caller; NULL on failure.
uint8_t *zyr_json_rpc_enc_request(zyr_client_pvt_t *a_pvt, const void *a_body, size_t a_body_size, char **a_path_out,
                                  size_t *a_enc_size_out, char **a_headers_out);
// Sends and waits. *a_reply_out gets a json-c object owned by the caller (json_object_put).
int zyr_json_rpc_request_send(zyr_client_pvt_t *a_pvt, zyr_json_rpc_request_t *a_request, json_object **a_reply_out,
                              const char *a_cert_name);
// Time-out of zyr_json_rpc_request_send in milliseconds (0 or below: the default).
void zyr_json_rpc_set_timeout_ms(int64_t a_timeout_ms);

#ifdef __cplusplus
}
#endif
