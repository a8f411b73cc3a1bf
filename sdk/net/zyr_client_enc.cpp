// The node's encrypted-session protocol on the client side: the key-exchange handshake (stage
// ENC), the encrypted request, and the stream-control request and reply (stage STREAM_CTL).
//
// A handshake reply is outside input: it is read with its length, its members by name and type,
// and the session key id it names must be printable text of bounded length, since it goes back to
// the node in a header line; the key-exchange answer must have its type's exact length and the
// protocol versions of both replies must be plain numbers in range. A node signature that is present must verify; only a reply without one gives an
// unverified session.
#include <ctype.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <json-c/json.h>

#include <string>

#include "sdk/core/zyr_base64.h"
#include "sdk/core/zyr_log.h"
#include "sdk/net/zyr_client_pvt.h"

#define LOG_TAG "zyr_client_pvt"

namespace {

char s_enc_init_segment[ZYR_CLIENT_ENC_INIT_SEGMENT_LEN + 1] = "vortelineenc00001";

// Decodes standard Base64 into a new zero-terminated buffer; its size (0 when nothing came out).
size_t s_b64_decode(const char *a_text, uint8_t **a_out) {
    size_t l_len = strlen(a_text);
    *a_out = (uint8_t *)calloc(1, ZYR_ENC_BASE64_DECODE_SIZE(l_len) + 2);
    if (!*a_out) {
        zyr_log_alloc_error();
        return 0;
    }
    return zyr_enc_base64_decode(a_text, l_len, *a_out, ZYR_ENC_DATA_BASE64);
}

// A word of 1 to 14 decimal digits whose value is at most a_max (a longer word was cut by
// the reader and is refused).
bool s_decimal(const char *a_word, uint64_t a_max, uint32_t *a_out) {
    size_t l_len = strlen(a_word);
    if (!l_len || l_len > 14) return false;
    uint64_t l_value = 0;
    for (size_t i = 0; i < l_len; i++) {
        if (a_word[i] < '0' || a_word[i] > '9') return false;
        l_value = l_value * 10 + (uint64_t)(a_word[i] - '0');
    }
    if (l_value > a_max) return false;
    *a_out = (uint32_t)l_value;
    return true;
}

void s_set_error(zyr_client_pvt_t *a_pvt, uint32_t a_error) {
    a_pvt->last_error = a_error;
    a_pvt->stage_status = ZYR_CLIENT_STAGE_STATUS_ERROR;
}

void s_enc_init_response(void *a_body, size_t a_body_size, void *a_arg, http_status_code) {
    zyr_client_pvt_t *l_pvt = (zyr_client_pvt_t *)a_arg;
    l_pvt->http_uuid = 0;
    l_pvt->last_error = ZYR_CLIENT_ERROR_NO_ERROR;
    zyr_client_enc_init_reply_t l_reply = {};
    uint8_t *l_answer = nullptr;
    size_t l_answer_size = 0;
    do {
        if (!l_pvt->session_key_open) {
            log_it(ZYR_LOG_ERROR, "m_enc_init_response: session is NULL!");
            s_set_error(l_pvt, ZYR_CLIENT_ERROR_ENC_SESSION_CLOSED);
            break;
        }
        if (a_body_size <= 10 || zyr_client_enc_init_reply_parse(a_body, a_body_size, &l_reply) != 0) {
            // The text is logged only up to its first 256 bytes and only when it is text.
            std::string l_text((const char *)a_body, a_body ? std::min<size_t>(a_body_size, 256) : 0);
            for (char &c : l_text)
                if (!isprint((unsigned char)c)) c = '.';
            log_it(ZYR_LOG_ERROR, "ENC: Wrong response (size %zu data '%s')", a_body_size, l_text.c_str());
            s_set_error(l_pvt, ZYR_CLIENT_ERROR_ENC_NO_KEY);
            break;
        }
        if (!l_reply.encrypt_id || !l_reply.encrypt_msg) {
            log_it(ZYR_LOG_WARNING, "ENC: no %s session id in base64", l_reply.encrypt_id ? "bob message" : "session");
            s_set_error(l_pvt, ZYR_CLIENT_ERROR_ENC_NO_KEY);
            break;
        }
        uint8_t *l_id = nullptr;
        size_t l_id_size = s_b64_decode(l_reply.encrypt_id, &l_id);
        bool l_id_ok = l_id_size > 0 && l_id_size <= ZYR_CLIENT_SESSION_KEY_ID_MAX;
        for (size_t i = 0; i < l_id_size; i++)
            if (l_id[i] < 0x21 || l_id[i] > 0x7E) l_id_ok = false;
        if (!l_id_ok) {
            // It goes back in a header line: anything but printable text is refused.
            free(l_id);
            log_it(ZYR_LOG_WARNING, "ENC: no %s session id in base64", "session");
            s_set_error(l_pvt, ZYR_CLIENT_ERROR_ENC_NO_KEY);
            break;
        }
        free(l_pvt->session_key_id);
        l_pvt->session_key_id = (char *)l_id;
        log_it(ZYR_LOG_DEBUG, "ENC: session Key ID %s", l_pvt->session_key_id);
        l_answer_size = s_b64_decode(l_reply.encrypt_msg, &l_answer);
        if (!l_answer_size) {
            log_it(ZYR_LOG_WARNING, "ENC: Can't decode bob message from base64");
            s_set_error(l_pvt, ZYR_CLIENT_ERROR_ENC_WRONG_KEY);
            break;
        }
        zyr_enc_key_t *l_kex = l_pvt->session_key_open;
        if (!l_kex->gen_alice_shared_key ||
            !l_kex->gen_alice_shared_key(l_kex, l_kex->private_key, l_answer_size, l_answer)) {
            log_it(ZYR_LOG_WARNING, "ENC: Can't generate private key from bob message");
            s_set_error(l_pvt, ZYR_CLIENT_ERROR_ENC_WRONG_KEY);
            break;
        }
        if (l_pvt->session_key) zyr_enc_key_delete(l_pvt->session_key);
        l_pvt->session_key =
            zyr_enc_key_new_generate(l_pvt->session_key_type, l_kex->private_key, l_kex->private_key_size,
                                     l_pvt->session_key_id, strlen(l_pvt->session_key_id), l_pvt->session_key_block_size);
        if (!l_pvt->session_key) {
            s_set_error(l_pvt, ZYR_CLIENT_ERROR_OUT_OF_MEMORY);
            break;
        }
        l_pvt->remote_protocol_version = l_reply.protocol_version ? (uint32_t)l_reply.protocol_version : 24;
        if (l_pvt->stage != ZYR_CLIENT_STAGE_ENC) {
            log_it(ZYR_LOG_WARNING, "ENC: initialized encryption but current stage is %s (%s)",
                   zyr_client_stage_str(l_pvt->stage), zyr_client_stage_status_str(l_pvt->stage_status));
            s_set_error(l_pvt, ZYR_CLIENT_ERROR_INCORRECT_CLIENT_STAGE);
            break;
        }
        zyr_stream_node_addr_t l_uplink = l_pvt->client->uplink_addr, l_signer = {0};
        switch (zyr_client_node_sign_check(l_reply.node_sign, l_answer, l_answer_size, l_uplink, &l_signer)) {
        case ZYR_CLIENT_NODE_SIGN_ABSENT:
            log_it(ZYR_LOG_INFO, "Unverified stream to node %s\n", zyr_stream_node_addr_to_str_static_(l_uplink).s);
            l_pvt->is_node_verified = 0;
            break;
        case ZYR_CLIENT_NODE_SIGN_VERIFIED:
            log_it(ZYR_LOG_INFO, "Verified stream sign from node %s\n", zyr_stream_node_addr_to_str_static_(l_uplink).s);
            l_pvt->is_node_verified = 1;
            break;
        case ZYR_CLIENT_NODE_SIGN_OTHER:
            log_it(ZYR_LOG_WARNING, "Unverified stream to node %s signed by %s\n",
                   zyr_stream_node_addr_to_str_static_(l_uplink).s, zyr_stream_node_addr_to_str_static_(l_signer).s);
            l_pvt->is_node_verified = 0;
            break;
        default:
            // A signature that is there but does not hold means the answer is not the node's.
            log_it(ZYR_LOG_WARNING, "ENC: Invalid node sign");
            l_pvt->is_node_verified = 0;
            s_set_error(l_pvt, ZYR_CLIENT_ERROR_ENC_WRONG_KEY);
            break;
        }
        if (l_pvt->stage_status != ZYR_CLIENT_STAGE_STATUS_ERROR) l_pvt->stage_status = ZYR_CLIENT_STAGE_STATUS_DONE;
    } while (0);
    free(l_answer);
    zyr_client_enc_init_reply_clear(&l_reply);
    if (l_pvt->stage_status == ZYR_CLIENT_STAGE_STATUS_ERROR) {
        free(l_pvt->session_key_id);
        l_pvt->session_key_id = nullptr;
    }
    if (l_pvt->session_key_open) zyr_enc_key_delete(l_pvt->session_key_open);
    l_pvt->session_key_open = nullptr;
    zyr_client_pvt_stage_status_after(l_pvt);
}

void s_enc_init_error(int a_error, void *a_arg) {
    zyr_client_pvt_t *l_pvt = (zyr_client_pvt_t *)a_arg;
    l_pvt->http_uuid = 0;
    log_it(ZYR_LOG_ERROR, "ENC: Can't init encryption session, err code %d", a_error);
    s_set_error(l_pvt, a_error == ZYR_NET_ETIMEDOUT ? ZYR_CLIENT_ERROR_NETWORK_CONNECTION_TIMEOUT
                                                    : ZYR_CLIENT_ERROR_NETWORK_CONNECTION_REFUSED);
    zyr_client_pvt_stage_status_after(l_pvt);
}

void s_request_response(void *a_body, size_t a_body_size, void *a_arg, http_status_code) {
    zyr_client_pvt_t *l_pvt = (zyr_client_pvt_t *)a_arg;
    if (!l_pvt) return;
    l_pvt->http_uuid = 0;
    if (!l_pvt->request_response_callback) {
        log_it(ZYR_LOG_ERROR, "No request_response_callback in encrypted client!");
        return;
    }
    if (!l_pvt->session_key) {
        log_it(ZYR_LOG_ERROR, "No session key in encrypted client!");
        // The caller still hears of it: an empty reply is a refused one.
        l_pvt->request_response_callback(l_pvt->client, (void *)"", 0);
        return;
    }
    size_t l_cap = a_body_size ? zyr_enc_decode_out_size(l_pvt->session_key, a_body_size, ZYR_ENC_DATA_RAW) : 0;
    char *l_plain = (char *)calloc(1, l_cap + 1);
    if (!l_plain) {
        zyr_log_alloc_error();
        return;
    }
    size_t l_size = a_body_size ? zyr_enc_decode(l_pvt->session_key, a_body, a_body_size, l_plain, l_cap, ZYR_ENC_DATA_RAW) : 0;
    l_plain[l_size] = 0;
    l_pvt->request_response_callback(l_pvt->client, l_plain, l_size);
    free(l_plain);
}

void s_request_error(int a_error, void *a_arg) {
    zyr_client_pvt_t *l_pvt = (zyr_client_pvt_t *)a_arg;
    if (!l_pvt) {
        log_it(ZYR_LOG_ERROR, "Object is NULL for s_request_error");
        return;
    }
    l_pvt->http_uuid = 0;
    if (l_pvt->request_error_callback)
        l_pvt->request_error_callback(l_pvt->client, l_pvt->request_callbacks_arg, a_error);
}

void s_stream_ctl_response(zyr_client_t *a_client, void *a_data, size_t a_data_size) {
    zyr_client_pvt_t *l_pvt = a_client->_internal;
    const char *l_text = (const char *)a_data;
    if (a_data_size <= 3) {
        log_it(ZYR_LOG_ERROR, "STREAM_CTL Wrong reply: '%s'", l_text);
        s_set_error(l_pvt, ZYR_CLIENT_ERROR_STREAM_CTL_ERROR_RESPONSE_FORMAT);
        return zyr_client_pvt_stage_status_after(l_pvt);
    }
    if (!strcmp(l_text, "ERROR")) {
        log_it(ZYR_LOG_WARNING, "STREAM_CTL Got ERROR from the remote site,expecting thats ERROR_AUTH");
        s_set_error(l_pvt, ZYR_CLIENT_ERROR_STREAM_CTL_ERROR_AUTH);
        return zyr_client_pvt_stage_status_after(l_pvt);
    }
    uint32_t l_stream_id = 0, l_version = 0;
    int l_key_type = (int)l_pvt->session_key_type, l_enc_headers = 0;
    char l_id_text[16] = "", l_version_text[16] = "";
    char *l_key_text = (char *)calloc(1, 4097);
    if (!l_key_text) {
        zyr_log_alloc_error();
        return;
    }
    // The two numbers are read as words and must be plain decimals in range: "%u" alone
    // would take "-1" as 4294967295.
    int l_n = sscanf(l_text, "%15s %4096s %15s %d %d", l_id_text, l_key_text, l_version_text, &l_key_type,
                     &l_enc_headers);
    if (l_n >= 1 && !s_decimal(l_id_text, UINT32_MAX, &l_stream_id)) l_stream_id = 0;
    if (l_n >= 3 && !s_decimal(l_version_text, ZYR_CLIENT_PROTOCOL_VERSION_MAX, &l_version)) {
        log_it(ZYR_LOG_WARNING, "STREAM_CTL Wrong uplink protocol version in reply");
        free(l_key_text);
        s_set_error(l_pvt, ZYR_CLIENT_ERROR_STREAM_CTL_ERROR_RESPONSE_FORMAT);
        return zyr_client_pvt_stage_status_after(l_pvt);
    }
    if (l_n < 2) {
        log_it(ZYR_LOG_WARNING, "STREAM_CTL Need at least 2 arguments in reply (got %d)", l_n);
        free(l_key_text);
        s_set_error(l_pvt, ZYR_CLIENT_ERROR_STREAM_CTL_ERROR_RESPONSE_FORMAT);
        return zyr_client_pvt_stage_status_after(l_pvt);
    }
    if (l_n == 2) {
        l_pvt->uplink_protocol_version = 24;
        log_it(ZYR_LOG_WARNING, "No uplink protocol version, use default version %d", 24);
    } else {
        l_pvt->uplink_protocol_version = l_version;
        log_it(ZYR_LOG_DEBUG, "Uplink protocol version %u", l_version);
    }
    if (!l_stream_id) {
        log_it(ZYR_LOG_WARNING, "Wrong stream id response");
        free(l_key_text);
        s_set_error(l_pvt, ZYR_CLIENT_ERROR_STREAM_CTL_ERROR_RESPONSE_FORMAT);
        return zyr_client_pvt_stage_status_after(l_pvt);
    }
    log_it(ZYR_LOG_DEBUG, "Stream server id %u", l_stream_id);
    if (l_pvt->stream_key) zyr_enc_key_delete(l_pvt->stream_key);
    l_pvt->stream_id = l_stream_id;
    l_pvt->stream_key = zyr_enc_key_new_generate(l_n >= 4 ? l_key_type : (int)l_pvt->session_key_type, l_key_text,
                                                 strlen(l_key_text), nullptr, 0, 32);
    l_pvt->is_encrypted_headers = l_n >= 5 && l_enc_headers != 0;
    free(l_key_text);
    if (l_pvt->stage != ZYR_CLIENT_STAGE_STREAM_CTL) {
        log_it(ZYR_LOG_WARNING, "Expected to be stage STREAM_CTL but current stage is %s (%s)",
               zyr_client_stage_str(l_pvt->stage), zyr_client_stage_status_str(l_pvt->stage_status));
        return;
    }
    l_pvt->stage_status = ZYR_CLIENT_STAGE_STATUS_DONE;
    zyr_client_pvt_stage_status_after(l_pvt);
}

void s_stream_ctl_error(zyr_client_t *a_client, void *, int a_error) {
    zyr_client_pvt_t *l_pvt = a_client->_internal;
    log_it(ZYR_LOG_WARNING, "STREAM_CTL error %d", a_error);
    s_set_error(l_pvt, a_error == ZYR_NET_ETIMEDOUT ? ZYR_CLIENT_ERROR_NETWORK_CONNECTION_TIMEOUT
                                                    : ZYR_CLIENT_ERROR_STREAM_CTL_ERROR);
    zyr_client_pvt_stage_status_after(l_pvt);
}

// Enciphers a text and writes it in the Base64 kind; empty string on failure.
std::string s_enc_text(zyr_enc_key_t *a_key, const char *a_text, zyr_enc_data_type_t a_kind) {
    size_t l_len = strlen(a_text);
    size_t l_cap = zyr_enc_code_out_size(a_key, l_len, a_kind);
    std::string l_out(l_cap + 1, '\0');
    size_t l_n = zyr_enc_code(a_key, a_text, l_len, l_out.data(), l_cap, a_kind);
    l_out.resize(l_n);
    return l_out;
}

}  // namespace

int zyr_client_set_enc_init_segment(const char *a_segment) {
    if (!a_segment || strlen(a_segment) != ZYR_CLIENT_ENC_INIT_SEGMENT_LEN) return -1;
    for (const char *c = a_segment; *c; c++)
        if (!((*c >= 'a' && *c <= 'z') || (*c >= '0' && *c <= '9'))) return -1;
    memcpy(s_enc_init_segment, a_segment, sizeof(s_enc_init_segment));
    return 0;
}

const char *zyr_client_get_enc_init_segment(void) { return s_enc_init_segment; }

void zyr_client_enc_init_reply_clear(zyr_client_enc_init_reply_t *a_reply) {
    free(a_reply->encrypt_id);
    free(a_reply->encrypt_msg);
    free(a_reply->node_sign);
    *a_reply = {};
}

int zyr_client_enc_init_reply_parse(const void *a_data, size_t a_size, zyr_client_enc_init_reply_t *a_out) {
    zyr_return_val_if_fail(a_out, -1);
    *a_out = {};
    if (!a_data || !a_size || a_size > INT32_MAX) return -1;
    json_tokener *l_tok = json_tokener_new();
    if (!l_tok) return -1;
    json_object *l_obj = json_tokener_parse_ex(l_tok, (const char *)a_data, (int)a_size);
    size_t l_end = json_tokener_get_parse_end(l_tok);
    while (l_end < a_size && isspace(((const unsigned char *)a_data)[l_end])) l_end++;
    bool l_whole = l_obj && json_tokener_get_error(l_tok) == json_tokener_success && l_end == a_size;
    json_tokener_free(l_tok);
    if (!l_whole || !json_object_is_type(l_obj, json_type_object)) {
        json_object_put(l_obj);
        return -1;
    }
    int l_count = 0;
    json_object_object_foreach(l_obj, l_key, l_val) {
        char **l_slot = nullptr;
        if (!strcmp(l_key, "encrypt_id")) l_slot = &a_out->encrypt_id;
        else if (!strcmp(l_key, "encrypt_msg"))
            l_slot = &a_out->encrypt_msg;
        else if (!strcmp(l_key, "node_sign"))
            l_slot = &a_out->node_sign;
        if (l_slot && json_object_is_type(l_val, json_type_string)) {
            free(*l_slot);
            *l_slot = strdup(json_object_get_string(l_val));
            l_count++;
        } else if (!strcmp(l_key, "zyr_protocol_version") && json_object_is_type(l_val, json_type_int)) {
            a_out->protocol_version = json_object_get_int64(l_val);
            l_count++;
        }
    }
    json_object_put(l_obj);
    // A negative version would read as a huge one; an id past the bound could not go back in its header.
    bool l_in_bounds = a_out->protocol_version >= 0 && a_out->protocol_version <= ZYR_CLIENT_PROTOCOL_VERSION_MAX &&
                       (!a_out->encrypt_id ||
                        strlen(a_out->encrypt_id) <= ZYR_ENC_BASE64_ENCODE_SIZE(ZYR_CLIENT_SESSION_KEY_ID_MAX));
    if (l_count < 2 || l_count > 4 || !l_in_bounds) {
        zyr_client_enc_init_reply_clear(a_out);
        return -1;
    }
    return 0;
}

int zyr_client_node_sign_check(const char *a_node_sign_b64, const void *a_answer, size_t a_answer_size,
                               zyr_stream_node_addr_t a_uplink, zyr_stream_node_addr_t *a_signer_out) {
    if (!a_node_sign_b64) return ZYR_CLIENT_NODE_SIGN_ABSENT;
    uint8_t *l_buf = nullptr;
    size_t l_size = s_b64_decode(a_node_sign_b64, &l_buf);
    int l_rc = ZYR_CLIENT_NODE_SIGN_INVALID;
    const zyr_sign_t *l_sign = (const zyr_sign_t *)l_buf;
    if (l_buf && l_size > ZYR_SIGN_HEADER_SIZE && l_sign->header.type && l_sign->header.sign_size &&
        l_sign->header.sign_pkey_size &&
        l_size >= (size_t)l_sign->header.sign_size + l_sign->header.sign_pkey_size + ZYR_SIGN_HEADER_SIZE &&
        zyr_sign_verify(l_sign, a_answer, a_answer_size) == 0) {
        zyr_stream_node_addr_t l_signer = zyr_stream_node_addr_from_sign(l_sign);
        if (a_signer_out) *a_signer_out = l_signer;
        l_rc = l_signer.uint64 == a_uplink.uint64 ? ZYR_CLIENT_NODE_SIGN_VERIFIED : ZYR_CLIENT_NODE_SIGN_OTHER;
    }
    free(l_buf);
    return l_rc;
}

void zyr_client_pvt_http_close(zyr_client_pvt_t *a_pvt) {
    if (!a_pvt->http_uuid) return;
    zyr_client_http_t *l_http = zyr_client_http_find_unsafe(a_pvt->http_uuid);
    if (l_http) zyr_client_http_close_unsafe(l_http);
    a_pvt->http_uuid = 0;
}

void zyr_client_pvt_enc_init_request(zyr_client_pvt_t *a_pvt) {
    zyr_client_t *l_client = a_pvt->client;
    if (!*l_client->uplink_host || !l_client->uplink_port) {
        log_it(ZYR_LOG_ERROR, "Client remote address is empty");
        a_pvt->last_error = ZYR_CLIENT_ERROR_INCORRECT_CLIENT_ADDRESS;
        a_pvt->stage_status = ZYR_CLIENT_STAGE_STATUS_ERROR;
        return;
    }
    if (a_pvt->session_key_open) zyr_enc_key_delete(a_pvt->session_key_open);
    a_pvt->session_key_open =
        zyr_enc_key_new_generate(a_pvt->session_key_open_type, nullptr, 0, nullptr, 0, a_pvt->session_key_block_size);
    if (!a_pvt->session_key_open) {
        log_it(ZYR_LOG_ERROR, "Insufficient memory! May be a huge memory leak present");
        a_pvt->last_error = ZYR_CLIENT_ERROR_OUT_OF_MEMORY;
        a_pvt->stage_status = ZYR_CLIENT_STAGE_STATUS_ERROR;
        return;
    }
    zyr_enc_key_t *l_kex = a_pvt->session_key_open;
    if (!l_kex->public_key || !l_kex->public_key_size) {
        a_pvt->stage_status = ZYR_CLIENT_STAGE_STATUS_ERROR;
        return;
    }
    std::string l_data((const char *)l_kex->public_key, l_kex->public_key_size);
    size_t l_sign_count = 0;
    zyr_cert_t *l_certs[2] = {l_client->auth_cert, zyr_cert_find_by_name("node-addr")};
    for (zyr_cert_t *l_cert : l_certs) {
        if (!l_cert || !l_cert->enc_key) continue;
        zyr_sign_t *l_sign = zyr_sign_create_with_hash_type(l_cert->enc_key, l_kex->public_key, l_kex->public_key_size,
                                                            ZYR_SIGN_HASH_TYPE_DEFAULT);
        if (!l_sign) continue;
        l_data.append((const char *)l_sign, zyr_sign_get_size(l_sign));
        free(l_sign);
        l_sign_count++;
    }
    std::string l_b64(ZYR_ENC_BASE64_ENCODE_SIZE(l_data.size()) + 1, '\0');
    l_b64.resize(zyr_enc_base64_encode(l_data.data(), l_data.size(), l_b64.data(), ZYR_ENC_DATA_BASE64));
    char l_path[1024];
    snprintf(l_path, sizeof(l_path),
             "enc_init/%s?enc_type=%d,pkey_exchange_type=%d,pkey_exchange_size=%zd,block_key_size=%zd,"
             "protocol_version=%d,sign_count=%zu",
             s_enc_init_segment, (int)a_pvt->session_key_type, (int)a_pvt->session_key_open_type,
             (ssize_t)l_kex->public_key_size, (ssize_t)a_pvt->session_key_block_size, ZYR_CLIENT_PROTOCOL_VERSION,
             l_sign_count);
    a_pvt->is_encrypted = 0;
    a_pvt->http_uuid = zyr_client_http_request(a_pvt->worker, l_client->uplink_host, l_client->uplink_port, "POST",
                                               "text/text", l_path, l_b64.data(), l_b64.size(), nullptr,
                                               s_enc_init_response, s_enc_init_error, a_pvt, nullptr);
}

char *zyr_client_pvt_enc_url_part(zyr_client_pvt_t *a_pvt, const char *a_text, zyr_enc_data_type_t a_kind) {
    zyr_return_val_if_fail(a_pvt && a_pvt->session_key && a_text, nullptr);
    std::string l_out = s_enc_text(a_pvt->session_key, a_text, a_kind);
    if (l_out.empty() && *a_text) return nullptr;
    return strdup(l_out.c_str());
}

zyr_enc_data_type_t zyr_client_pvt_url_encoding(const zyr_client_pvt_t *a_pvt) {
    return a_pvt->uplink_protocol_version < 21 ? ZYR_ENC_DATA_BASE64 : ZYR_ENC_DATA_BASE64_URL;
}

char *zyr_client_pvt_key_headers(const zyr_client_pvt_t *a_pvt) {
    const char *l_close = a_pvt->is_close_session ? "SessionCloseAfterRequest: true\r\n" : "";
    const char *l_id = a_pvt->session_key_id ? a_pvt->session_key_id : "NULL";
    size_t l_len = strlen("KeyID: \r\n") + strlen(l_id) + strlen(l_close) + 1;
    char *l_text = (char *)malloc(l_len);
    if (!l_text) {
        zyr_log_alloc_error();
        return nullptr;
    }
    snprintf(l_text, l_len, "KeyID: %s\r\n%s", l_id, l_close);
    return l_text;
}

void zyr_client_pvt_request_enc(zyr_client_pvt_t *a_pvt, const char *a_path, const char *a_sub_url,
                                const char *a_query, const void *a_request, size_t a_request_size,
                                zyr_client_pvt_response_cb_t a_response_proc, zyr_client_pvt_error_cb_t a_error_proc) {
    zyr_return_if_fail(a_pvt && a_pvt->session_key);
    zyr_client_t *l_client = a_pvt->client;
    zyr_enc_data_type_t l_kind = zyr_client_pvt_url_encoding(a_pvt);
    std::string l_path;
    if (a_path && *a_path) {
        l_path.append(a_path).append("/");
        if (a_sub_url && *a_sub_url) {
            l_path += s_enc_text(a_pvt->session_key, a_sub_url, l_kind);
            if (a_query && *a_query) l_path.append("?").append(s_enc_text(a_pvt->session_key, a_query, l_kind));
        }
    }
    std::string l_body;
    if (a_request && a_request_size) {
        size_t l_cap = zyr_enc_code_out_size(a_pvt->session_key, a_request_size, ZYR_ENC_DATA_RAW) + 1;
        l_body.assign(l_cap, '\0');
        // The node reads the whole buffer: the ciphertext and the zero bytes behind it.
        zyr_enc_code(a_pvt->session_key, a_request, a_request_size, l_body.data(), l_cap - 1, ZYR_ENC_DATA_RAW);
    }
    char *l_headers = zyr_client_pvt_key_headers(a_pvt);
    if (!l_headers) return;
    a_pvt->is_encrypted = 1;
    a_pvt->request_response_callback = a_response_proc;
    a_pvt->request_error_callback = a_error_proc;
    a_pvt->http_uuid = zyr_client_http_request(a_pvt->worker, l_client->uplink_host, l_client->uplink_port,
                                               a_request ? "POST" : "GET", "text/text", l_path.c_str(),
                                               l_body.empty() ? nullptr : l_body.data(), l_body.size(), nullptr,
                                               s_request_response, s_request_error, a_pvt, l_headers);
    free(l_headers);
}

void zyr_client_pvt_stream_ctl_request(zyr_client_pvt_t *a_pvt) {
    zyr_client_t *l_client = a_pvt->client;
    if (!a_pvt->session_key) {
        // Nothing to encipher with: the walk must start over with a handshake.
        s_set_error(a_pvt, ZYR_CLIENT_ERROR_ENC_SESSION_CLOSED);
        return zyr_client_pvt_stage_status_after(a_pvt);
    }
    char l_sub_url[512];
    const char *l_channels = l_client->active_channels ? l_client->active_channels : "";
    uint32_t l_min = a_pvt->uplink_protocol_version < a_pvt->remote_protocol_version ? a_pvt->uplink_protocol_version
                                                                                      : a_pvt->remote_protocol_version;
    if (l_min > 22)
        snprintf(l_sub_url, sizeof(l_sub_url), "channels=%s,enc_type=%d,enc_key_size=%zu,enc_headers=%d", l_channels,
                 (int)a_pvt->session_key_type, a_pvt->session_key_block_size, 0);
    else
        snprintf(l_sub_url, sizeof(l_sub_url), "stream_ctl,channels=%s", l_channels);
    zyr_client_pvt_request_enc(a_pvt, "stream_ctl", l_sub_url, "type=tcp,maxconn=4", "26", 2, s_stream_ctl_response,
                               s_stream_ctl_error);
    log_it(ZYR_LOG_DEBUG, "Sent enc request for streaming");
}
