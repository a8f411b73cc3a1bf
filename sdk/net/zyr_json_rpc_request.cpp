// Signed JSON-RPC requests over the encrypted client: parameters, the envelope, signing,
// enciphering, and the blocking send with its wait record. See zyr_json_rpc_request.h.
#include "sdk/net/zyr_json_rpc_request.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>

#include "sdk/core/zyr_log.h"

#define LOG_TAG "zyr_json_rpc_request"

namespace {

std::atomic<uint64_t> s_last_id{0};
std::atomic<int64_t> s_timeout_ms{ZYR_JSON_RPC_TIMEOUT_MS};

// Shared by the waiting caller and the HTTP callbacks on the worker: whichever of them ends
// last releases it, so a late reply never touches freed memory.
struct wait_rec {
    std::mutex mtx;
    std::condition_variable cond;
    bool done = false;
    bool errored = false;
    int error = 0;
    std::string body;
};

struct cb_box {
    std::shared_ptr<wait_rec> rec;
};

void s_response(void *a_body, size_t a_size, void *a_arg, http_status_code) {
    cb_box *l_box = (cb_box *)a_arg;
    {
        std::lock_guard<std::mutex> l(l_box->rec->mtx);
        if (a_body && a_size) l_box->rec->body.assign((const char *)a_body, a_size);
        l_box->rec->done = true;
    }
    l_box->rec->cond.notify_all();
    delete l_box;
}

void s_error(int a_error, void *a_arg) {
    cb_box *l_box = (cb_box *)a_arg;
    {
        std::lock_guard<std::mutex> l(l_box->rec->mtx);
        l_box->rec->error = a_error;
        l_box->rec->errored = true;
        l_box->rec->done = true;
    }
    l_box->rec->cond.notify_all();
    delete l_box;
}

struct cancel_msg {
    uint64_t uuid;
    cb_box *box;
};

// On the worker: a request that has not ended yet is closed without callbacks and its box freed
// here; one that has ended has freed its box in its callback.
void s_cancel_on_worker(void *a_arg) {
    cancel_msg *l_msg = (cancel_msg *)a_arg;
    zyr_client_http_t *l_http = zyr_client_http_find_unsafe(l_msg->uuid);
    if (l_http) {
        zyr_client_http_close_unsafe(l_http);
        delete l_msg->box;
    }
    delete l_msg;
}

// JSON text of a string, quotes included.
std::string s_json_string(const char *a_text) {
    json_object *l_str = json_object_new_string(a_text);
    if (!l_str) return "";
    std::string l_out = json_object_to_json_string_ext(l_str, JSON_C_TO_STRING_PLAIN | JSON_C_TO_STRING_NOSLASHESCAPE);
    json_object_put(l_str);
    return l_out;
}

json_object *s_reply_text(const char *a_format, int a_code) {
    char l_text[128];
    snprintf(l_text, sizeof(l_text), a_format, a_code);
    return json_object_new_string(l_text);
}

}  // namespace

#undef LOG_TAG
#define LOG_TAG "zyr_json_rpc_params"

zyr_json_rpc_params_t *zyr_json_rpc_params_create(void) {
    zyr_json_rpc_params_t *l_params = (zyr_json_rpc_params_t *)calloc(1, sizeof(zyr_json_rpc_params_t));
    if (!l_params) zyr_log_alloc_error();
    return l_params;
}

void zyr_json_rpc_params_add_data(zyr_json_rpc_params_t *a_params, const void *a_value, int32_t a_type) {
    zyr_return_if_fail(a_params);
    size_t l_size = 0;
    switch (a_type) {
    case ZYR_JSON_RPC_PARAM_STRING: l_size = a_value ? strlen((const char *)a_value) + 1 : 0; break;
    case ZYR_JSON_RPC_PARAM_INTEGER: l_size = sizeof(int64_t); break;
    case ZYR_JSON_RPC_PARAM_DOUBLE: l_size = sizeof(double); break;
    case ZYR_JSON_RPC_PARAM_BOOLEAN: l_size = sizeof(bool); break;
    default: break;
    }
    if (l_size && !a_value) {
        zyr_log_sanity();
        return;
    }
    zyr_json_rpc_param_t *l_param = (zyr_json_rpc_param_t *)calloc(1, sizeof(zyr_json_rpc_param_t));
    void *l_copy = l_size ? malloc(l_size) : nullptr;
    zyr_json_rpc_param_t **l_array = (l_param && (l_copy || !l_size))
                                         ? (zyr_json_rpc_param_t **)realloc(a_params->params, (a_params->length + 1) *
                                                                                                  sizeof(*l_array))
                                         : nullptr;
    if (!l_array) {
        free(l_param);
        free(l_copy);
        zyr_log_alloc_error();
        return;
    }
    if (l_size) memcpy(l_copy, a_value, l_size);
    l_param->value = l_copy;
    l_param->type = a_type;
    a_params->params = l_array;
    a_params->params[a_params->length++] = l_param;
}

char *zyr_json_rpc_params_get_string_json(zyr_json_rpc_params_t *a_params) {
    zyr_return_val_if_fail(a_params, nullptr);
    json_object *l_array = json_object_new_array();
    if (!l_array) {
        log_it(ZYR_LOG_CRITICAL, "Failed to create JSON array");
        return nullptr;
    }
    for (int32_t i = 0; i < a_params->length; i++) {
        zyr_json_rpc_param_t *l_p = a_params->params[i];
        json_object *l_val = nullptr;
        switch (l_p->type) {
        case ZYR_JSON_RPC_PARAM_NULL: l_val = json_object_new_object(); break;
        case ZYR_JSON_RPC_PARAM_STRING: l_val = json_object_new_string((const char *)l_p->value); break;
        case ZYR_JSON_RPC_PARAM_INTEGER: l_val = json_object_new_int64(*(const int64_t *)l_p->value); break;
        case ZYR_JSON_RPC_PARAM_DOUBLE: l_val = json_object_new_double(*(const double *)l_p->value); break;
        case ZYR_JSON_RPC_PARAM_BOOLEAN: l_val = json_object_new_boolean(*(const bool *)l_p->value); break;
        default:
            log_it(ZYR_LOG_CRITICAL, "Invalid parameter type");
            json_object_put(l_array);
            return nullptr;
        }
        json_object_array_add(l_array, l_val);
    }
    char *l_text = strdup(json_object_to_json_string(l_array));
    json_object_put(l_array);
    if (!l_text) zyr_log_alloc_error();
    return l_text;
}

void zyr_json_rpc_params_remove_all(zyr_json_rpc_params_t *a_params) {
    if (!a_params) return;
    for (int32_t i = 0; i < a_params->length; i++) {
        free(a_params->params[i]->value);
        free(a_params->params[i]);
    }
    free(a_params->params);
    free(a_params);
}

#undef LOG_TAG
#define LOG_TAG "zyr_json_rpc_request"

zyr_json_rpc_request_t *zyr_json_rpc_request_creation(const char *a_method, zyr_json_rpc_params_t *a_params,
                                                      uint64_t a_id, int32_t a_version) {
    zyr_return_val_if_fail(a_method, nullptr);
    zyr_json_rpc_request_t *l_req = (zyr_json_rpc_request_t *)calloc(1, sizeof(zyr_json_rpc_request_t));
    if (!l_req || !(l_req->method = strdup(a_method))) {
        free(l_req);
        zyr_log_alloc_error();
        return nullptr;
    }
    l_req->params = a_params;
    l_req->id = a_id;
    l_req->version = a_version;
    return l_req;
}

void zyr_json_rpc_request_free(zyr_json_rpc_request_t *a_request) {
    if (!a_request) return;
    free(a_request->method);
    zyr_json_rpc_params_remove_all(a_request->params);
    free(a_request);
}

uint64_t zyr_json_rpc_response_get_new_id(void) { return ++s_last_id; }

void zyr_json_rpc_set_timeout_ms(int64_t a_timeout_ms) {
    s_timeout_ms = a_timeout_ms > 0 ? a_timeout_ms : ZYR_JSON_RPC_TIMEOUT_MS;
}

char *zyr_json_rpc_request_to_json_text(const zyr_json_rpc_request_t *a_request) {
    zyr_return_val_if_fail(a_request && a_request->method, nullptr);
    char *l_params = a_request->params ? zyr_json_rpc_params_get_string_json(a_request->params) : strdup("[]");
    if (!l_params) {
        log_it(ZYR_LOG_ERROR, "Failed to generate JSON for params");
        log_it(ZYR_LOG_ERROR, "Can't convert JSON-request to string!");
        return nullptr;
    }
    // The method goes in as a JSON string: quotes, backslashes and control characters escaped.
    std::string l_method = s_json_string(a_request->method);
    std::string l_text = "{\"method\":" + l_method + ", \"params\":" + l_params + ", \"id\":\"" +
                         std::to_string(a_request->id) + "\", \"version\":\"" + std::to_string(a_request->version) +
                         "\" }";
    free(l_params);
    if (l_method.empty()) {
        log_it(ZYR_LOG_ERROR, "Can't convert JSON-request to string!");
        return nullptr;
    }
    char *l_out = strdup(l_text.c_str());
    if (!l_out) zyr_log_alloc_error();
    return l_out;
}

uint8_t *zyr_json_rpc_request_sign_by_cert(const zyr_json_rpc_request_t *a_request, const zyr_cert_t *a_cert,
                                           size_t *a_size_out) {
    zyr_return_val_if_fail(a_request && a_cert && a_size_out, nullptr);
    *a_size_out = 0;
    char *l_text = zyr_json_rpc_request_to_json_text(a_request);
    if (!l_text) return nullptr;
    size_t l_len = strlen(l_text);
    zyr_sign_t *l_sign = zyr_cert_sign_with_hash_type(a_cert, l_text, l_len, ZYR_SIGN_HASH_TYPE_DEFAULT);
    if (!l_sign) {
        log_it(ZYR_LOG_ERROR, "JSON request signing failed");
        free(l_text);
        return nullptr;
    }
    uint64_t l_sign_size = zyr_sign_get_size(l_sign);
    size_t l_total = 9 + l_len + l_sign_size;
    uint8_t *l_out = (uint8_t *)malloc(l_total);
    if (!l_out) {
        zyr_log_alloc_error();
        free(l_text);
        free(l_sign);
        return nullptr;
    }
    uint32_t l_len1 = (uint32_t)(l_len + 1), l_ssize = (uint32_t)l_sign_size;
    for (int i = 0; i < 4; i++) {
        l_out[i] = (uint8_t)(l_len1 >> (8 * i));
        l_out[4 + i] = (uint8_t)(l_ssize >> (8 * i));
    }
    memcpy(l_out + 8, l_text, l_len);
    l_out[8 + l_len] = 0;
    memcpy(l_out + 9 + l_len, l_sign, l_sign_size);
    free(l_text);
    free(l_sign);
    *a_size_out = l_total;
    return l_out;
}

uint8_t *zyr_json_rpc_request_to_http_str(zyr_json_rpc_request_t *a_request, size_t *a_size_out,
                                          const char *a_cert_name) {
    zyr_return_val_if_fail(a_request && a_size_out, nullptr);
    a_request->id = 0;
    zyr_cert_t *l_cert = zyr_cert_find_by_name(a_cert_name ? a_cert_name : "node-addr");
    if (!l_cert) {
        log_it(ZYR_LOG_ERROR, "Can't load cert");
        return nullptr;
    }
    return zyr_json_rpc_request_sign_by_cert(a_request, l_cert, a_size_out);
}

uint8_t *zyr_json_rpc_enc_request(zyr_client_pvt_t *a_pvt, const void *a_body, size_t a_body_size, char **a_path_out,
                                  size_t *a_enc_size_out, char **a_headers_out) {
    zyr_return_val_if_fail(a_pvt && a_pvt->client && a_pvt->session_key && a_body && a_body_size && a_path_out &&
                               a_enc_size_out && a_headers_out,
                           nullptr);
    char l_channels[128];
    int l_n = snprintf(l_channels, sizeof(l_channels), "channels=%s,enc_type=%d,enc_key_size=%zu,enc_headers=%d",
                       a_pvt->client->active_channels ? a_pvt->client->active_channels : "",
                       (int)a_pvt->session_key_type, a_pvt->session_key_block_size, 0);
    if (l_n < 0 || l_n > 127) return nullptr;
    zyr_enc_data_type_t l_kind = a_pvt->uplink_protocol_version <= 20 ? ZYR_ENC_DATA_BASE64 : ZYR_ENC_DATA_BASE64_URL;
    a_pvt->is_encrypted = 1;
    char *l_sub = zyr_client_pvt_enc_url_part(a_pvt, l_channels, l_kind);
    char *l_query = zyr_client_pvt_enc_url_part(a_pvt, "type=tcp,maxconn=4", l_kind);
    size_t l_cap = zyr_enc_code_out_size(a_pvt->session_key, a_body_size, ZYR_ENC_DATA_RAW);
    uint8_t *l_body = l_cap ? (uint8_t *)malloc(l_cap) : nullptr;
    size_t l_enc = l_body ? zyr_enc_code(a_pvt->session_key, a_body, a_body_size, l_body, l_cap, ZYR_ENC_DATA_RAW) : 0;
    char *l_headers = zyr_client_pvt_key_headers(a_pvt);
    std::string l_path = std::string("exec_cmd/") + (l_sub ? l_sub : "") + "?" + (l_query ? l_query : "");
    char *l_path_copy = strdup(l_path.c_str());
    bool l_ok = l_sub && l_query && l_enc && l_headers && l_path_copy;
    free(l_sub);
    free(l_query);
    if (!l_ok) {
        free(l_body);
        free(l_headers);
        free(l_path_copy);
        return nullptr;
    }
    *a_path_out = l_path_copy;
    *a_headers_out = l_headers;
    *a_enc_size_out = l_enc;
    return l_body;
}

int zyr_json_rpc_request_send(zyr_client_pvt_t *a_pvt, zyr_json_rpc_request_t *a_request, json_object **a_reply_out,
                              const char *a_cert_name) {
    zyr_return_val_if_fail(a_pvt && a_pvt->client && a_request && a_reply_out, ZYR_JSON_RPC_SEND_PREPARE);
    if (zyr_worker_get_current() && zyr_worker_get_current() == a_pvt->worker) {
        // The reply would be delivered by this very thread, which would be blocked waiting for it.
        log_it(ZYR_LOG_ERROR, "Blocking json-rpc request refused: called on the worker that delivers its reply");
        *a_reply_out = json_object_new_string("Blocking json-rpc request refused on the client's worker");
        return ZYR_JSON_RPC_SEND_BLOCKING;
    }
    zyr_client_t *l_client = a_pvt->client;
    size_t l_signed_size = 0;
    uint8_t *l_signed = zyr_json_rpc_request_to_http_str(a_request, &l_signed_size, a_cert_name);
    if (!l_signed) return ZYR_JSON_RPC_SEND_PREPARE;
    char *l_path = nullptr, *l_headers = nullptr;
    size_t l_enc_size = 0;
    uint8_t *l_enc = zyr_json_rpc_enc_request(a_pvt, l_signed, l_signed_size, &l_path, &l_enc_size, &l_headers);
    free(l_signed);
    if (!l_enc) return ZYR_JSON_RPC_SEND_PREPARE;
    auto l_rec = std::make_shared<wait_rec>();
    cb_box *l_box = new (std::nothrow) cb_box{l_rec};
    if (!l_box) {
        free(l_enc);
        free(l_path);
        free(l_headers);
        return ZYR_JSON_RPC_SEND_PREPARE;
    }
    log_it(ZYR_LOG_DEBUG, "Send enc json-rpc request to %s:%d, path = %s, request size = %zu", l_client->uplink_host,
           (int)l_client->uplink_port, l_path, l_enc_size);
    uint64_t l_uuid = zyr_client_http_request(a_pvt->worker, l_client->uplink_host, l_client->uplink_port, "POST",
                                              "application/json", l_path, l_enc, l_enc_size, nullptr, s_response,
                                              s_error, l_box, l_headers);
    free(l_enc);
    free(l_path);
    free(l_headers);

    int l_rc;
    std::unique_lock<std::mutex> l_lock(l_rec->mtx);
    bool l_done = l_rec->cond.wait_for(l_lock, std::chrono::milliseconds(s_timeout_ms.load()), [&] { return l_rec->done; });
    if (!l_done) {
        l_lock.unlock();
        log_it(ZYR_LOG_ERROR, "Response time from %s:%d  run out", l_client->uplink_host, (int)l_client->uplink_port);
        // The request is stopped on its worker; if it answers first, its callback frees the box.
        cancel_msg *l_cancel = new (std::nothrow) cancel_msg{l_uuid, l_box};
        if (l_cancel && l_uuid) zyr_worker_exec_callback_on(a_pvt->worker, s_cancel_on_worker, l_cancel);
        else
            delete l_cancel;  // nothing to stop, or no memory: the box stays with the request
        *a_reply_out = json_object_new_string("Response time run out ");
        return ZYR_JSON_RPC_SEND_TIMEOUT;
    }
    if (l_rec->errored) {
        log_it(ZYR_LOG_ERROR, "Response error code: %d", l_rec->error);
        *a_reply_out = s_reply_text("Response error code: %d", l_rec->error);
        l_rc = ZYR_JSON_RPC_SEND_ERROR_CODE;
    } else if (l_rec->body.empty()) {
        log_it(ZYR_LOG_ERROR, "Empty response in json-rpc");
        *a_reply_out = s_reply_text("Response error code: %d", 0);
        l_rc = ZYR_JSON_RPC_SEND_EMPTY;
    } else {
        std::string l_body;
        l_body.swap(l_rec->body);
        l_lock.unlock();
        size_t l_cap = l_body.size() * 2 + 16;
        std::string l_plain(l_cap + 1, '\0');
        size_t l_size = a_pvt->session_key ? zyr_enc_decode(a_pvt->session_key, l_body.data(), l_body.size(),
                                                            l_plain.data(), l_cap, ZYR_ENC_DATA_RAW)
                                           : 0;
        l_plain.resize(l_size);
        log_it(ZYR_LOG_DEBUG, "Get response from %s:%d, response size = %zu", l_client->uplink_host,
               (int)l_client->uplink_port, l_size);
        json_tokener *l_tok = json_tokener_new();
        json_object *l_obj = l_tok && l_size ? json_tokener_parse_ex(l_tok, l_plain.data(), (int)l_size) : nullptr;
        if (l_obj && (json_tokener_get_error(l_tok) != json_tokener_success ||
                      json_tokener_get_parse_end(l_tok) != l_size)) {
            json_object_put(l_obj);
            l_obj = nullptr;
        }
        if (l_tok) json_tokener_free(l_tok);
        if (l_obj) {
            *a_reply_out = l_obj;
            return ZYR_JSON_RPC_SEND_OK;
        }
        log_it(ZYR_LOG_DEBUG, "Wrong response %s", l_plain.c_str());
        *a_reply_out = json_object_new_string("Can't decode the response, check the access rights on the remote node");
        return ZYR_JSON_RPC_SEND_UNDECODABLE;
    }
    return l_rc;
}
