// The accepting side of a node's links (see zyr_stream_server.h).
#include "sdk/net/zyr_stream_server.h"
#include "sdk/net/zyr_stream_server_internal.h"

#include <arpa/inet.h>
#include <errno.h>
#include <netinet/in.h>
#include <string.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <condition_variable>
#include <list>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "sdk/core/zyr_base64.h"
#include "sdk/core/zyr_clock.h"
#include "sdk/core/zyr_log.h"
#include "sdk/core/zyr_rand.h"
#include "sdk/crypto/sig/dilithium/dilithium.h"
#include "sdk/crypto/zyr_enc_kex.h"
#include "sdk/crypto/zyr_sign.h"
#include "sdk/io/zyr_events.h"
#include "sdk/io/zyr_http_header.h"
#include "sdk/net/zyr_client.h"
#include "sdk/net/zyr_stream.h"
#include "sdk/net/zyr_stream_link.h"

#define LOG_TAG "zyr_stream_server"

namespace {

constexpr size_t c_key_id_len = 32;      // letters and digits
constexpr size_t c_stream_key_len = 48;  // letters and digits
constexpr size_t c_block_key_min = 16, c_block_key_max = 64;
constexpr size_t c_sign_count_max = 2;
constexpr size_t c_channels_max = 15;  // a session's active channels text holds 15

struct listener {
    zyr_worker_t *worker;
    uint64_t uuid;
    uint16_t port;
};

// A connection that is not a stream yet.
struct half_open {
    zyr_worker_t *worker;
    std::string source;
    uint64_t since_ms;
    bool answered;  // its answer is written: it closes once that is sent
};

// A handshake's session, by its key id; after the stream request, also the stream waiting for
// its connection (stream_id non-zero).
struct session {
    std::string source;
    zyr_enc_key_t *key = nullptr;  // the session key
    uint64_t used_ms = 0;
    zyr_stream_node_addr_t peer = {};  // from the client's node key; 0 when it showed none
    uint8_t *acl = nullptr;            // the access-list callback's answer
    size_t acl_count = 0;
    uint32_t stream_id = 0;
    uint64_t stream_ms = 0;  // when the stream was asked for
    zyr_stream_session_t *stream_session = nullptr;  // bound, holds the stream key
    std::string channels;
};

std::mutex s_mtx;
bool s_running = false;
zyr_enc_key_t *s_sign_key = nullptr;
std::vector<listener> s_listeners;
std::unordered_map<uint64_t, half_open> s_half_open;  // by socket uuid
std::unordered_map<std::string, size_t> s_half_open_by_source;
std::unordered_map<std::string, session> s_sessions;  // by key id
std::unordered_map<uint32_t, std::string> s_streams;  // stream id -> key id
std::unordered_map<std::string, size_t> s_sessions_by_source;
zyr_enc_http_acl_callback_t s_acl_callback = nullptr;
uint64_t s_refusal_log_ms = 0;
uint32_t s_refusals_held = 0;
// Requests being handled (s_conn_read between its start and its return) that began while the
// server ran: the stop waits until none is left, so that once it returns no request is in the
// node's access-list callback or signs with the node's key.
size_t s_in_flight = 0;
std::condition_variable s_idle_cv;

// Counts one request handler for its scope, when the server runs.
struct in_flight {
    bool counted = false;
    in_flight() {
        std::lock_guard<std::mutex> l(s_mtx);
        if (s_running) {
            s_in_flight++;
            counted = true;
        }
    }
    ~in_flight() {
        if (!counted) return;
        std::lock_guard<std::mutex> l(s_mtx);
        if (!--s_in_flight) s_idle_cv.notify_all();
    }
    in_flight(const in_flight &) = delete;
    in_flight &operator=(const in_flight &) = delete;
};

uint64_t s_now_ms() { return zyr_clock_mono_ms(); }

void *s_uuid_arg(uint64_t a_uuid) { return (void *)(uintptr_t)a_uuid; }

// A refusal of a peer's doing: logged at most once a second, with the count held back.
void s_log_refusal(const char *a_what, const std::string &a_source) {
    uint64_t l_now = s_now_ms();
    uint32_t l_held = 0;
    {
        std::lock_guard<std::mutex> l(s_mtx);
        if (s_refusal_log_ms && l_now - s_refusal_log_ms < 1000) {
            s_refusals_held++;
            return;
        }
        s_refusal_log_ms = l_now;
        l_held = s_refusals_held;
        s_refusals_held = 0;
    }
    if (l_held)
        log_it(ZYR_LOG_WARNING, "Refused %s from %s (%u more refusals not logged)", a_what, a_source.c_str(), l_held);
    else
        log_it(ZYR_LOG_WARNING, "Refused %s from %s", a_what, a_source.c_str());
}

std::string s_source_of(const struct sockaddr_storage *a_addr) {
    char l_text[INET6_ADDRSTRLEN] = "";
    if (a_addr->ss_family == AF_INET)
        inet_ntop(AF_INET, &((const struct sockaddr_in *)a_addr)->sin_addr, l_text, sizeof(l_text));
    else if (a_addr->ss_family == AF_INET6)
        inet_ntop(AF_INET6, &((const struct sockaddr_in6 *)a_addr)->sin6_addr, l_text, sizeof(l_text));
    return l_text;
}

std::string s_random_text(size_t a_len) {
    static const char c_chars[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    std::string l_out(a_len, 'a');
    std::vector<uint8_t> l_raw(a_len);
    if (randombytes(l_raw.data(), (uint32_t)a_len) != 0) return "";
    for (size_t i = 0; i < a_len; i++) l_out[i] = c_chars[l_raw[i] % (sizeof(c_chars) - 1)];
    return l_out;
}

std::string s_b64(const void *a_data, size_t a_size) {
    std::string l_out(ZYR_ENC_BASE64_ENCODE_SIZE(a_size) + 1, '\0');
    l_out.resize(zyr_enc_base64_encode(a_data, a_size, l_out.data(), ZYR_ENC_DATA_BASE64));
    return l_out;
}

// Empty when the text is not Base64 of that kind.
std::string s_unb64(const std::string &a_text, zyr_enc_data_type_t a_kind) {
    std::string l_out(ZYR_ENC_BASE64_DECODE_SIZE(a_text.size()) + 3, '\0');
    l_out.resize(zyr_enc_base64_decode(a_text.data(), a_text.size(), l_out.data(), a_kind));
    return l_out;
}

std::string s_encipher(zyr_enc_key_t *a_key, const std::string &a_plain) {
    std::string l_out(zyr_enc_code_out_size(a_key, a_plain.size(), ZYR_ENC_DATA_RAW) + 1, '\0');
    l_out.resize(zyr_enc_code(a_key, a_plain.data(), a_plain.size(), l_out.data(), l_out.size(), ZYR_ENC_DATA_RAW));
    return l_out;
}

// "" for a ciphertext shorter than the cipher's shortest (one byte enciphered): refused here, so
// that a peer's short ciphertext is not a line of the cipher's at each attempt.
std::string s_decipher(zyr_enc_key_t *a_key, const std::string &a_cipher) {
    if (a_cipher.empty() || a_cipher.size() < zyr_enc_key_get_enc_size(a_key->type, 1)) return "";
    std::string l_out(zyr_enc_decode_out_size(a_key, a_cipher.size(), ZYR_ENC_DATA_RAW) + 1, '\0');
    l_out.resize(zyr_enc_decode(a_key, a_cipher.data(), a_cipher.size(), l_out.data(), l_out.size(), ZYR_ENC_DATA_RAW));
    return l_out;
}

void s_session_free(session &a_s) {
    if (a_s.key) zyr_enc_key_delete(a_s.key);
    a_s.key = nullptr;
    free(a_s.acl);
    a_s.acl = nullptr;
    if (a_s.stream_session) zyr_stream_session_close_mt(a_s.stream_session->id);
    a_s.stream_session = nullptr;
}

// Under s_mtx.
void s_session_erase_unsafe(std::unordered_map<std::string, session>::iterator a_it) {
    auto l_src = s_sessions_by_source.find(a_it->second.source);
    if (l_src != s_sessions_by_source.end() && !--l_src->second) s_sessions_by_source.erase(l_src);
    if (a_it->second.stream_id) s_streams.erase(a_it->second.stream_id);
    s_session_free(a_it->second);
    s_sessions.erase(a_it);
}

// Under s_mtx: a session unused for its time, or a stream asked for and not opened in its time.
bool s_session_expired_unsafe(const session &a_s, uint64_t a_now) {
    return a_now - a_s.used_ms >= ZYR_STREAM_SERVER_SESSION_TTL_MS ||
           (a_s.stream_id && a_now - a_s.stream_ms >= ZYR_STREAM_SERVER_STREAM_OPEN_MS);
}

// Under s_mtx: drops the sessions unused for their time, then makes room for one more of
// a_source (its oldest goes past its share, the oldest of all past the total).
void s_sessions_make_room_unsafe(const std::string &a_source) {
    uint64_t l_now = s_now_ms();
    for (auto it = s_sessions.begin(); it != s_sessions.end();) {
        auto l_next = std::next(it);
        if (s_session_expired_unsafe(it->second, l_now)) s_session_erase_unsafe(it);
        it = l_next;
    }
    auto l_oldest = [&](bool a_of_source) {
        auto l_best = s_sessions.end();
        for (auto it = s_sessions.begin(); it != s_sessions.end(); ++it)
            if ((!a_of_source || it->second.source == a_source) &&
                (l_best == s_sessions.end() || it->second.used_ms < l_best->second.used_ms))
                l_best = it;
        return l_best;
    };
    auto l_src = s_sessions_by_source.find(a_source);
    if (l_src != s_sessions_by_source.end() && l_src->second >= ZYR_STREAM_SERVER_SESSIONS_PER_SOURCE) {
        auto it = l_oldest(true);
        if (it != s_sessions.end()) s_session_erase_unsafe(it);
    }
    if (s_sessions.size() >= ZYR_STREAM_SERVER_SESSIONS_TOTAL) {
        auto it = l_oldest(false);
        if (it != s_sessions.end()) s_session_erase_unsafe(it);
    }
}

// Under s_mtx: the connection is no longer half-open (closed, or a stream).
void s_half_open_release_unsafe(uint64_t a_uuid) {
    auto it = s_half_open.find(a_uuid);
    if (it == s_half_open.end()) return;
    auto l_src = s_half_open_by_source.find(it->second.source);
    if (l_src != s_half_open_by_source.end() && !--l_src->second) s_half_open_by_source.erase(l_src);
    s_half_open.erase(it);
}

std::string s_source_of_conn(uint64_t a_uuid) {
    std::lock_guard<std::mutex> l(s_mtx);
    auto it = s_half_open.find(a_uuid);
    return it == s_half_open.end() ? std::string() : it->second.source;
}

// ---- answers ----

const char *s_status_text(int a_status) {
    switch (a_status) {
    case 200: return "OK";
    case 400: return "Bad Request";
    case 403: return "Forbidden";
    case 404: return "Not Found";
    case 405: return "Method Not Allowed";
    case 413: return "Payload Too Large";
    case 431: return "Request Header Fields Too Large";
    default: return "Internal Server Error";
    }
}

// Writes the answer and closes the connection once it is sent.
void s_answer(zyr_events_socket_t *a_es, int a_status, const std::string &a_body) {
    std::string l_msg = "HTTP/1.1 " + std::to_string(a_status) + " " + s_status_text(a_status) +
                        "\r\nContent-Type: text/text\r\nContent-Length: " + std::to_string(a_body.size()) +
                        "\r\nConnection: close\r\n\r\n" + a_body;
    {
        std::lock_guard<std::mutex> l(s_mtx);
        auto it = s_half_open.find(a_es->uuid);
        if (it != s_half_open.end()) it->second.answered = true;
    }
    zyr_events_socket_set_readable_unsafe_ex(a_es, false, nullptr);
    // Called from the socket's own handler: the reactor deletes it once the handler returns.
    if (zyr_events_socket_write_unsafe(a_es, l_msg.data(), l_msg.size()) != l_msg.size() || !a_es->buf_out_size)
        a_es->flags |= ZYR_ES_FLAG_CLOSE;
}

void s_refuse(zyr_events_socket_t *a_es, int a_status, const char *a_what) {
    s_log_refusal(a_what, s_source_of_conn(a_es->uuid));
    s_answer(a_es, a_status, "");
}

// ---- the requests ----

using request = zyr_stream_server_request;

// Value of the query's "name=value" among comma-separated pairs, or NULL.
bool s_param(const std::string &a_query, const char *a_name, std::string *a_out) {
    size_t l_pos = 0;
    std::string l_name = std::string(a_name) + "=";
    while (l_pos <= a_query.size()) {
        size_t l_end = a_query.find(',', l_pos);
        if (l_end == std::string::npos) l_end = a_query.size();
        if (a_query.compare(l_pos, l_name.size(), l_name) == 0 && l_pos + l_name.size() <= l_end) {
            *a_out = a_query.substr(l_pos + l_name.size(), l_end - l_pos - l_name.size());
            return true;
        }
        l_pos = l_end + 1;
    }
    return false;
}

bool s_param_uint(const std::string &a_query, const char *a_name, uint64_t a_max, uint64_t *a_out) {
    std::string l_text;
    if (!s_param(a_query, a_name, &l_text) || l_text.empty() || l_text.size() > 10) return false;
    uint64_t l_val = 0;
    for (char c : l_text) {
        if (c < '0' || c > '9') return false;
        l_val = l_val * 10 + (uint64_t)(c - '0');
    }
    if (l_val > a_max) return false;
    *a_out = l_val;
    return true;
}

uint64_t s_le(const uint8_t *a_at, int a_bytes) {
    uint64_t l_v = 0;
    for (int i = a_bytes - 1; i >= 0; i--) l_v = (l_v << 8) | a_at[i];
    return l_v;
}

// A handshake record whose bytes the signature layer can read: checked here first, so that a
// peer's malformed record is refused with the listener's own line (at most one a second), not
// with the lines of the layers below at each attempt. The record's key is in it (not only its
// hash), of a hash type a record is made with; a Dilithium key and signature have the heads of
// that type's blobs (u64 total, u32 kind, and for the signature a u64 data length), of a kind
// there is and the key size of that kind. Other signing types go to the layer as they are.
bool s_record_shape_ok(const zyr_sign_t *a_sign) {
    const zyr_sign_header_t &l_h = a_sign->header;
    const uint8_t l_hash = l_h.hash_type & 0x7f;
    if (l_h.padding || (l_h.hash_type & ZYR_PKEY_HASHING_FLAG) ||
        (l_hash != ZYR_SIGN_HASH_TYPE_NONE && l_hash != ZYR_SIGN_HASH_TYPE_SHA3 && l_hash != ZYR_SIGN_HASH_TYPE_SIGN))
        return false;
    const zyr_enc_key_type_t l_type = zyr_sign_type_to_key_type(l_h.type);
    if (l_type == ZYR_ENC_KEY_TYPE_INVALID) return false;
    if (l_type != ZYR_ENC_KEY_TYPE_SIG_DILITHIUM) return true;
    const uint8_t *l_pkey = a_sign->pkey_n_sign, *l_sig = a_sign->pkey_n_sign + l_h.sign_pkey_size;
    constexpr uint32_t c_key_head = 12, c_sig_head = 20;
    if (l_h.sign_pkey_size < c_key_head || l_h.sign_size < c_sig_head) return false;
    const uint64_t l_kind = s_le(l_pkey + 8, 4);
    if (s_le(l_pkey, 8) != l_h.sign_pkey_size || l_kind > DILITHIUM_KIND_MAX ||
        l_h.sign_pkey_size != c_key_head + zyr_dilithium::dilithium_params[l_kind].public_key_bytes)
        return false;
    return s_le(l_sig, 8) == l_h.sign_size && s_le(l_sig + 8, 4) == l_kind &&
           s_le(l_sig + 12, 8) == (uint64_t)l_h.sign_size - c_sig_head &&
           l_h.sign_size - c_sig_head >= zyr_dilithium::dilithium_params[l_kind].signature_bytes;
}

// The key exchange. The body is the Base64 of the client's public key and its signature
// records over it.
void s_enc_init(zyr_events_socket_t *a_es, const request &a_req, const std::string &a_query) {
    uint64_t l_enc_type = 0, l_kex_type = 0, l_pkey_size = 0, l_block = 0, l_sign_count = 0, l_version = 0;
    if (!s_param_uint(a_query, "enc_type", ZYR_ENC_KEY_TYPE_LAST, &l_enc_type) ||
        !s_param_uint(a_query, "pkey_exchange_type", ZYR_ENC_KEY_TYPE_LAST, &l_kex_type) ||
        !s_param_uint(a_query, "pkey_exchange_size", ZYR_STREAM_SERVER_REQUEST_MAX, &l_pkey_size) ||
        !s_param_uint(a_query, "block_key_size", c_block_key_max, &l_block) ||
        !s_param_uint(a_query, "sign_count", c_sign_count_max, &l_sign_count))
        return s_refuse(a_es, 400, "a key exchange with a malformed query");
    (void)s_param_uint(a_query, "protocol_version", ZYR_CLIENT_PROTOCOL_VERSION_MAX, &l_version);
    // The session key is one of the symmetric ciphers (the key types up to SEED_OFB).
    if (l_kex_type != ZYR_ENC_KEY_TYPE_KYBER || l_pkey_size != ZYR_ENC_KYBER_PUBLIC_SIZE || l_block < c_block_key_min ||
        l_enc_type > ZYR_ENC_KEY_TYPE_SEED_OFB)
        return s_refuse(a_es, 400, "a key exchange of an unsupported kind");
    std::string l_data = s_unb64(a_req.body, ZYR_ENC_DATA_BASE64);
    if (l_data.size() < l_pkey_size) return s_refuse(a_es, 400, "a key exchange without its key");
    // Every record must be whole and verify over the public key: the first is the client's
    // authorisation key, the last its node key.
    std::vector<const zyr_sign_t *> l_signs;
    size_t l_off = l_pkey_size;
    for (uint64_t i = 0; i < l_sign_count; i++) {
        if (l_data.size() - l_off < ZYR_SIGN_HEADER_SIZE) return s_refuse(a_es, 400, "a key exchange with a cut record");
        const zyr_sign_t *l_sign = (const zyr_sign_t *)(l_data.data() + l_off);
        uint64_t l_size = (uint64_t)ZYR_SIGN_HEADER_SIZE + l_sign->header.sign_size + l_sign->header.sign_pkey_size;
        if (!l_sign->header.sign_size || !l_sign->header.sign_pkey_size || l_size > l_data.size() - l_off)
            return s_refuse(a_es, 400, "a key exchange with a cut record");
        if (!s_record_shape_ok(l_sign)) return s_refuse(a_es, 400, "a key exchange with a malformed record");
        if (zyr_sign_verify(l_sign, l_data.data(), l_pkey_size) != 0)
            return s_refuse(a_es, 403, "a key exchange whose signature does not verify");
        l_signs.push_back(l_sign);
        l_off += l_size;
    }
    if (l_off != l_data.size()) return s_refuse(a_es, 400, "a key exchange with bytes past its records");

    zyr_enc_key_t *l_bob = zyr_enc_key_new(ZYR_ENC_KEY_TYPE_KYBER);
    void *l_answer = nullptr;
    size_t l_answer_size =
        l_bob && l_bob->gen_bob_shared_key ? l_bob->gen_bob_shared_key(l_bob, l_data.data(), l_pkey_size, &l_answer) : 0;
    const std::string l_key_id = s_random_text(c_key_id_len);
    zyr_enc_key_t *l_key = l_answer_size && !l_key_id.empty() && l_bob->private_key
                               ? zyr_enc_key_new_generate((zyr_enc_key_type_t)l_enc_type, l_bob->private_key,
                                                          l_bob->private_key_size, l_key_id.data(), l_key_id.size(),
                                                          l_block)
                               : nullptr;
    if (l_bob) zyr_enc_key_delete(l_bob);
    if (!l_key) {
        free(l_answer);
        return s_refuse(a_es, l_answer_size ? 400 : 500, "a key exchange that gives no session key");
    }
    std::string l_answer_s((const char *)l_answer, l_answer_size);
    free(l_answer);

    std::string l_node_sign;
    session l_s;
    l_s.key = l_key;
    l_s.source = s_source_of_conn(a_es->uuid);
    if (!l_signs.empty()) l_s.peer = zyr_stream_node_addr_from_sign(l_signs.back());
    zyr_enc_http_acl_callback_t l_acl_cb = nullptr;
    zyr_enc_key_t *l_sign_key = nullptr;
    {
        std::lock_guard<std::mutex> l(s_mtx);
        if (s_running) {
            l_sign_key = s_sign_key;
            l_acl_cb = s_acl_callback;
        }
    }
    if (!l_sign_key) {  // the server stops
        s_session_free(l_s);
        return s_answer(a_es, 500, "");
    }
    // Outside the lock: the key stays until the stop returns, which waits for this request.
    if (zyr_sign_t *l_sign = zyr_sign_create(l_sign_key, l_answer_s.data(), l_answer_s.size())) {
        l_node_sign = s_b64(l_sign, zyr_sign_get_size(l_sign));
        free(l_sign);
    }
    if (l_acl_cb) {
        zyr_hash_fast_t l_hash;
        bool l_have = !l_signs.empty() && zyr_sign_get_pkey_hash(l_signs.front(), &l_hash);
        l_s.acl = l_acl_cb(l_have ? &l_hash : nullptr, &l_s.acl_count);
        if (!l_s.acl) l_s.acl_count = 0;
    }
    std::string l_json = "{\"encrypt_id\":\"" + s_b64(l_key_id.data(), l_key_id.size()) + "\",\"encrypt_msg\":\"" +
                         s_b64(l_answer_s.data(), l_answer_s.size()) + "\"";
    if (!l_node_sign.empty()) l_json += ",\"node_sign\":\"" + l_node_sign + "\"";
    l_json += ",\"zyr_protocol_version\":" + std::to_string(ZYR_STREAM_SERVER_PROTOCOL_VERSION) + "}";
    bool l_stopping = false;
    {
        std::lock_guard<std::mutex> l(s_mtx);
        if (!s_running) {
            l_stopping = true;
        } else {
            s_sessions_make_room_unsafe(l_s.source);
            l_s.used_ms = s_now_ms();
            s_sessions_by_source[l_s.source]++;
            s_sessions.emplace(l_key_id, l_s);
        }
    }
    if (l_stopping) {  // answered outside the lock, which the answer takes
        s_session_free(l_s);
        return s_answer(a_es, 500, "");
    }
    log_it(ZYR_LOG_INFO, "Key exchange with %s (node %s) done", l_s.source.c_str(),
           zyr_stream_node_addr_to_str_static_(l_s.peer).s);
    s_answer(a_es, 200, l_json);
}

// A stream is counted for its source from its request until its session is freed (the stream
// closed, or it was never opened): the stream session's delete callback, which may run on any
// thread and under s_mtx, takes only s_count_mtx.
std::mutex s_count_mtx;
std::unordered_map<std::string, size_t> s_streams_by_source;
size_t s_streams_all = 0;

void s_stream_uncount_source(const char *a_source) {
    std::lock_guard<std::mutex> l(s_count_mtx);
    auto it = s_streams_by_source.find(a_source);
    if (it != s_streams_by_source.end() && !--it->second) s_streams_by_source.erase(it);
    if (s_streams_all) s_streams_all--;
}

void s_stream_uncount(zyr_stream_session_t *a_ss, void *) {
    if (a_ss->_inheritor) s_stream_uncount_source((const char *)a_ss->_inheritor);
}

// Takes a place for one more stream of a_source: NULL, or the refusal.
const char *s_stream_count(const std::string &a_source) {
    std::lock_guard<std::mutex> l(s_count_mtx);
    if (s_streams_all >= ZYR_STREAM_SERVER_STREAMS_TOTAL) return "a stream request past the node's bound of streams";
    size_t &l_of_source = s_streams_by_source[a_source];
    if (l_of_source >= ZYR_STREAM_SERVER_STREAMS_PER_SOURCE)
        return "a stream request past the source's bound of streams";
    l_of_source++;
    s_streams_all++;
    return nullptr;
}

// The channel ids of a stream request: printable, each once (a repeated one is dropped), at
// most c_channels_max; false when malformed.
bool s_channels_parse(const std::string &a_text, std::string *a_out) {
    a_out->clear();
    for (char c : a_text) {
        if (c <= ' ' || c >= 0x7f) return false;
        if (a_out->find(c) == std::string::npos) a_out->push_back(c);
    }
    return a_out->size() <= c_channels_max;
}

// The stream request: /stream_ctl/<enciphered sub-URL>?<enciphered query>, KeyID header.
void s_stream_ctl(zyr_events_socket_t *a_es, const request &a_req, const std::string &a_rest) {
    zyr_http_header_t *l_id_hdr = zyr_http_header_find(a_req.headers, "KeyID");
    if (!l_id_hdr) return s_refuse(a_es, 403, "a stream request without a key id");
    const std::string l_key_id = l_id_hdr->value;
    const std::string l_cipher_text = a_rest.substr(0, a_rest.find('?'));
    std::string l_sub_url, l_reply, l_stream_key_text = s_random_text(c_stream_key_len);
    zyr_enc_key_t *l_stream_key = nullptr;
    const char *l_refusal = nullptr;
    {
        std::lock_guard<std::mutex> l(s_mtx);
        const uint64_t l_now = s_now_ms();
        auto it = s_sessions.find(l_key_id);
        if (it != s_sessions.end() && s_session_expired_unsafe(it->second, l_now)) {
            s_session_erase_unsafe(it);  // past its time: unknown from here
            it = s_sessions.end();
        }
        if (it == s_sessions.end() || it->second.stream_id) {
            // Unknown, or asked for a stream already.
        } else {
            session &l_s = it->second;
            for (zyr_enc_data_type_t l_kind : {ZYR_ENC_DATA_BASE64_URL, ZYR_ENC_DATA_BASE64}) {
                std::string l_raw = s_unb64(l_cipher_text, l_kind);
                if (l_raw.empty()) continue;
                l_sub_url = s_decipher(l_s.key, l_raw);
                if (l_sub_url.find("channels=") != std::string::npos) break;
                l_sub_url.clear();
            }
            l_s.used_ms = l_now;
            if (!l_sub_url.empty() && l_s.peer.uint64 && l_s.peer.uint64 != g_node_addr.uint64 &&
                !l_stream_key_text.empty()) {
                // The sub-URL is "channels=X,enc_type=..." or the older "stream_ctl,channels=X".
                std::string l_channels;
                size_t l_at = l_sub_url.find("channels=");
                const std::string l_channels_text = l_sub_url.substr(l_at + 9, l_sub_url.find(',', l_at) - l_at - 9);
                uint64_t l_type = (uint64_t)l_s.key->type;
                if (s_param_uint(l_sub_url, "enc_type", ZYR_ENC_KEY_TYPE_LAST, &l_type) && l_type != (uint64_t)l_s.key->type)
                    l_type = (uint64_t)-1;
                const bool l_well_formed = s_channels_parse(l_channels_text, &l_channels) && l_type != (uint64_t)-1;
                if (l_well_formed) l_refusal = s_stream_count(l_s.source);
                char *l_counted_source = l_well_formed && !l_refusal ? strdup(l_s.source.c_str()) : nullptr;
                if (l_counted_source)
                    l_stream_key = zyr_enc_key_new_generate(l_s.key->type, l_stream_key_text.data(),
                                                            l_stream_key_text.size(), nullptr, 0, 32);
                zyr_stream_session_t *l_ss = l_stream_key ? zyr_stream_session_new_bound() : nullptr;
                if (l_ss) {
                    l_ss->key = l_stream_key;
                    // The place is given back when the session is freed, whatever frees it.
                    l_ss->_inheritor = l_counted_source;
                    l_ss->callback_delete = s_stream_uncount;
                    l_counted_source = nullptr;
                    snprintf(l_ss->active_channel, sizeof(l_ss->active_channel), "%s", l_channels.c_str());
                    l_s.stream_session = l_ss;
                    l_s.stream_id = l_ss->id;
                    l_s.stream_ms = l_now;
                    l_s.channels = l_channels;
                    s_streams[l_s.stream_id] = l_key_id;
                    l_reply = std::to_string(l_s.stream_id) + " " + l_stream_key_text + " " +
                              std::to_string(ZYR_STREAM_SERVER_PROTOCOL_VERSION) + " " +
                              std::to_string((int)l_s.key->type) + " 0";
                    l_reply = s_encipher(l_s.key, l_reply);
                } else if (l_stream_key) {
                    zyr_enc_key_delete(l_stream_key);
                }
                if (l_counted_source) {  // taken, and no stream made
                    s_stream_uncount_source(l_counted_source);
                    free(l_counted_source);
                }
            }
            if (l_reply.empty()) {
                // Refused in the session's own terms: the client reads it as a refusal of access.
                l_reply = s_encipher(l_s.key, "ERROR");
                if (!l_refusal) l_refusal = "a stream request of no node, or malformed";
                s_session_erase_unsafe(it);
            }
        }
    }
    if (l_reply.empty()) return s_refuse(a_es, 403, "a stream request of no session");
    if (l_refusal) s_log_refusal(l_refusal, s_source_of_conn(a_es->uuid));
    s_answer(a_es, 200, l_reply);
}

// The stream's own connection: /stream/<any>?session_id=<stream id>, a_request_size bytes of
// request; what follows them are the stream's first bytes. Only from the address of the
// stream's handshake, once, within ZYR_STREAM_SERVER_STREAM_OPEN_MS of the stream request.
void s_stream_open(zyr_events_socket_t *a_es, const std::string &a_query, size_t a_request_size) {
    uint64_t l_id = 0;
    const std::string l_prefix = "session_id=";
    if (a_query.compare(0, l_prefix.size(), l_prefix) != 0 ||
        !s_param_uint(a_query, "session_id", UINT32_MAX, &l_id) || !l_id)
        return s_refuse(a_es, 400, "a stream connection without its stream id");
    session l_s;
    bool l_found = false;
    const char *l_refusal = "a stream connection of an unknown stream";
    {
        std::lock_guard<std::mutex> l(s_mtx);
        auto l_sit = s_streams.find((uint32_t)l_id);
        auto it = l_sit == s_streams.end() ? s_sessions.end() : s_sessions.find(l_sit->second);
        auto l_conn = s_half_open.find(a_es->uuid);
        if (it != s_sessions.end() && it->second.stream_session) {
            if (s_session_expired_unsafe(it->second, s_now_ms())) {
                s_session_erase_unsafe(it);
            } else if (l_conn == s_half_open.end() || l_conn->second.source != it->second.source) {
                // Left for its own peer: a stranger neither takes nor spoils it.
                l_refusal = "a stream connection from another address than its handshake";
            } else {
                l_s = it->second;
                l_s.key = nullptr;                    // goes with the table's entry
                it->second.stream_session = nullptr;  // the stream takes it
                it->second.acl = nullptr;
                s_session_erase_unsafe(it);
                l_found = true;
            }
        }
    }
    if (!l_found) return s_refuse(a_es, 403, l_refusal);
    zyr_events_socket_shrink_buf_in(a_es, a_request_size);  // the request; the stream's bytes stay
    // Buffered, not sent yet: taken back when the link is not made.
    static const char c_ok[] = "HTTP/1.1 200 OK\r\n\r\n";
    const uint32_t l_out_before = a_es->buf_out_size;
    zyr_events_socket_write_unsafe(a_es, c_ok, sizeof(c_ok) - 1);
    zyr_stream_session_t *l_ss = l_s.stream_session;
    l_ss->acl = l_s.acl;
    l_ss->acl_count = l_s.acl_count;
    l_s.acl = nullptr;
    l_s.stream_session = nullptr;
    if (zyr_stream_link_es_unsafe(a_es, l_s.peer, l_ss, l_s.channels.c_str()) != 0) {
        zyr_stream_session_close_mt(l_ss->id);
        a_es->buf_out_size = l_out_before;
        log_it(ZYR_LOG_ERROR, "Can't make the stream of node %s (%s)", zyr_stream_node_addr_to_str_static_(l_s.peer).s,
               l_s.source.c_str());
        return s_answer(a_es, 500, "");
    }
    {
        std::lock_guard<std::mutex> l(s_mtx);
        s_half_open_release_unsafe(a_es->uuid);
    }
    log_it(ZYR_LOG_NOTICE, "Link from node %s (%s) is a stream with channels \"%s\"",
           zyr_stream_node_addr_to_str_static_(l_s.peer).s, l_s.source.c_str(), l_s.channels.c_str());
    s_session_free(l_s);
}

// ---- the connection's socket ----

}  // namespace

int zyr_stream_server_request_read(const char *a_in, size_t a_size, zyr_stream_server_request *a_out,
                                   const char **a_why) {
    const char *l_end = (const char *)memmem(a_in, std::min<size_t>(a_size, ZYR_HTTP_HEADER_BLOCK_MAX), "\r\n\r\n", 4);
    if (!l_end) {
        if (a_size < ZYR_HTTP_HEADER_BLOCK_MAX) return 1;
        *a_why = "a request of too long a header";
        return 431;
    }
    const size_t l_head = (size_t)(l_end - a_in) + 4;
    const char *l_line_end = (const char *)memmem(a_in, l_head, "\r\n", 2);
    std::string l_line(a_in, (size_t)(l_line_end - a_in));
    size_t l_sp1 = l_line.find(' '), l_sp2 = l_sp1 == std::string::npos ? l_sp1 : l_line.find(' ', l_sp1 + 1);
    if (l_sp2 == std::string::npos || l_line.compare(l_sp2 + 1, 7, "HTTP/1.") != 0 || l_line[l_sp1 + 1] != '/') {
        *a_why = "a malformed request line";
        return 400;
    }
    a_out->method = l_line.substr(0, l_sp1);
    a_out->target = l_line.substr(l_sp1 + 2, l_sp2 - l_sp1 - 2);
    const char *l_block = l_line_end + 2;
    if (zyr_http_header_parse_block(l_block, (size_t)(a_in + l_head - l_block), &a_out->headers) < 0) {
        *a_why = "a malformed header block";
        return 400;
    }
    size_t l_body_size = 0;
    bool l_length_seen = false;
    for (zyr_http_header_t *h = a_out->headers; h; h = h->next) {
        if (!strcasecmp(h->name, "Transfer-Encoding")) {
            *a_why = "a request of a transfer coding";
            return 400;
        }
        if (strcasecmp(h->name, "Content-Length")) continue;
        char *l_num_end = nullptr;
        unsigned long long l_len = strtoull(h->value, &l_num_end, 10);
        if (l_length_seen || !*h->value || *l_num_end || h->value[0] == '-') {
            *a_why = "a request of a malformed length";
            return 400;
        }
        if (l_len > ZYR_STREAM_SERVER_REQUEST_MAX - l_head) {
            *a_why = "a request too long";
            return 413;
        }
        l_body_size = (size_t)l_len;
        l_length_seen = true;
    }
    if (a_size < l_head + l_body_size) return 1;
    a_out->head_size = l_head;
    a_out->body.assign(a_in + l_head, l_body_size);
    return 0;
}

namespace {

void s_conn_read(zyr_events_socket_t *a_es, void *) {
    in_flight l_counted;
    if (!l_counted.counted) {  // the server stops: the connection goes with it
        a_es->flags |= ZYR_ES_FLAG_CLOSE;
        return;
    }
    {
        std::lock_guard<std::mutex> l(s_mtx);
        auto it = s_half_open.find(a_es->uuid);
        if (it == s_half_open.end() || it->second.answered) return;
    }
    request l_req;
    const char *l_why = nullptr;
    int l_read = zyr_stream_server_request_read((const char *)a_es->buf_in, a_es->buf_in_size, &l_req, &l_why);
    if (l_read == 1) return;  // the rest comes
    if (l_read) return s_refuse(a_es, l_read, l_why);
    const size_t l_head = l_req.head_size, l_body_size = l_req.body.size();

    const std::string l_enc_init = std::string("enc_init/") + zyr_client_get_enc_init_segment();
    std::string l_path = l_req.target.substr(0, l_req.target.find('?'));
    std::string l_query = l_path.size() < l_req.target.size() ? l_req.target.substr(l_path.size() + 1) : "";
    if (l_path == l_enc_init) {
        if (l_req.method != "POST") return s_refuse(a_es, 405, "a key exchange not posted");
        return s_enc_init(a_es, l_req, l_query);
    }
    if (l_path.rfind("stream_ctl/", 0) == 0) {
        if (l_req.method != "POST") return s_refuse(a_es, 405, "a stream request not posted");
        return s_stream_ctl(a_es, l_req, l_req.target.substr(11));
    }
    if (l_path.rfind("stream/", 0) == 0) {
        if (l_req.method != "GET" || l_body_size) return s_refuse(a_es, 405, "a stream connection not by GET");
        return s_stream_open(a_es, l_query, l_head);
    }
    s_refuse(a_es, 404, "a request of an unknown path");
}

void s_conn_write_finished(zyr_events_socket_t *a_es, void *) {
    bool l_answered = false;
    {
        std::lock_guard<std::mutex> l(s_mtx);
        auto it = s_half_open.find(a_es->uuid);
        l_answered = it != s_half_open.end() && it->second.answered;
    }
    if (l_answered) a_es->flags |= ZYR_ES_FLAG_CLOSE;  // deleted once the handler returns
}

void s_conn_delete(zyr_events_socket_t *a_es, void *) {
    std::lock_guard<std::mutex> l(s_mtx);
    s_half_open_release_unsafe(a_es->uuid);
}

// Every ZYR_STREAM_SERVER_TICK_MS while the connection is half-open: past its time it closes.
bool s_conn_tick(void *a_arg) {
    uint64_t l_uuid = (uint64_t)(uintptr_t)a_arg;
    zyr_worker_t *l_worker = zyr_worker_get_current();
    zyr_events_socket_t *l_es = l_worker ? zyr_context_find(l_worker->context, l_uuid) : nullptr;
    if (!l_es) return false;
    std::string l_source;
    {
        std::lock_guard<std::mutex> l(s_mtx);
        auto it = s_half_open.find(l_uuid);
        if (it == s_half_open.end()) return false;  // a stream now, or gone
        if (s_now_ms() - it->second.since_ms < ZYR_STREAM_SERVER_HANDSHAKE_MS) return true;
        l_source = it->second.source;
    }
    s_log_refusal("a connection past its handshake time", l_source);
    zyr_events_socket_remove_and_delete_unsafe(l_es, false);
    return false;
}

void s_conn_new(zyr_events_socket_t *a_es, void *) {
    if (!zyr_timerfd_start_on_worker(a_es->worker, ZYR_STREAM_SERVER_TICK_MS, s_conn_tick, s_uuid_arg(a_es->uuid))) {
        log_it(ZYR_LOG_ERROR, "Can't run the handshake timer of a connection, closing it");
        zyr_events_socket_remove_and_delete_unsafe(a_es, false);
    }
}

void s_accept(zyr_events_socket_t *, int a_fd, struct sockaddr_storage *a_remote) {
    const std::string l_source = s_source_of(a_remote);
    zyr_events_socket_callbacks_t l_cb = {};
    l_cb.new_callback = s_conn_new;
    l_cb.read_callback = s_conn_read;
    l_cb.write_finished_callback = s_conn_write_finished;
    l_cb.delete_callback = s_conn_delete;
    zyr_events_socket_t *l_es = nullptr;
    const char *l_refusal = nullptr;
    zyr_worker_t *l_worker = zyr_events_worker_get_auto();
    {
        std::lock_guard<std::mutex> l(s_mtx);
        auto l_src = s_half_open_by_source.find(l_source);
        if (!s_running || !l_worker)
            l_refusal = "a connection while stopping";
        else if (s_half_open.size() >= ZYR_STREAM_SERVER_HALF_OPEN_TOTAL)
            l_refusal = "a connection past the node's bound of unfinished handshakes";
        else if (l_src != s_half_open_by_source.end() && l_src->second >= ZYR_STREAM_SERVER_HALF_OPEN_PER_SOURCE)
            l_refusal = "a connection past the source's bound of unfinished handshakes";
        else if ((l_es = zyr_events_socket_wrap_no_add(a_fd, &l_cb))) {
            s_half_open[l_es->uuid] = {l_worker, l_source, s_now_ms(), false};
            s_half_open_by_source[l_source]++;
        }
    }
    if (!l_es) {
        close(a_fd);
        if (l_refusal) s_log_refusal(l_refusal, l_source);
        else zyr_log_alloc_error();
        return;
    }
    l_es->type = ZYR_DESCRIPTOR_TYPE_SOCKET_CLIENT;
    l_es->addr_storage = *a_remote;
    snprintf(l_es->remote_addr_str, sizeof(l_es->remote_addr_str), "%s", l_source.c_str());
    l_es->remote_port = ntohs(a_remote->ss_family == AF_INET6 ? ((struct sockaddr_in6 *)a_remote)->sin6_port
                                                              : ((struct sockaddr_in *)a_remote)->sin_port);
    // A worker that ends takes the socket, and frees it with its delete callback; one that
    // cannot take it leaves it here, to be freed the same way.
    if (zyr_worker_add_events_socket(l_worker, l_es) != 0) {
        s_conn_delete(l_es, nullptr);
        zyr_events_socket_delete_unsafe(l_es, false);
    }
}

// ---- the listeners ----

struct close_wait {
    std::mutex mtx;
    std::condition_variable cv;
    size_t left = 0;
    std::vector<uint64_t> uuids;
};

void s_listener_close_on_worker(void *a_arg) {
    close_wait *l_wait = (close_wait *)a_arg;
    zyr_worker_t *l_worker = zyr_worker_get_current();
    std::vector<uint64_t> l_uuids;
    {
        std::lock_guard<std::mutex> l(l_wait->mtx);
        l_uuids = l_wait->uuids;
    }
    for (uint64_t l_uuid : l_uuids)
        if (zyr_events_socket_t *l_es = l_worker ? zyr_context_find(l_worker->context, l_uuid) : nullptr)
            zyr_events_socket_remove_and_delete_unsafe(l_es, false);
    std::lock_guard<std::mutex> l(l_wait->mtx);
    l_wait->left--;
    l_wait->cv.notify_all();
}

// Closes the listeners on their workers and waits for it (a worker that stopped has closed them).
void s_listeners_close(const std::vector<listener> &a_listeners) {
    close_wait l_wait;
    std::vector<zyr_worker_t *> l_workers;
    for (const listener &l_l : a_listeners) {
        l_wait.uuids.push_back(l_l.uuid);
        if (std::find(l_workers.begin(), l_workers.end(), l_l.worker) == l_workers.end()) l_workers.push_back(l_l.worker);
    }
    for (zyr_worker_t *l_worker : l_workers) {
        if (zyr_worker_loop_ended(l_worker)) continue;
        {
            std::lock_guard<std::mutex> l(l_wait.mtx);
            l_wait.left++;
        }
        zyr_worker_exec_callback_on(l_worker, s_listener_close_on_worker, &l_wait);
    }
    std::unique_lock<std::mutex> l(l_wait.mtx);
    // A worker that ends before it ran the callback drops it: the wait is bounded.
    if (!l_wait.cv.wait_for(l, std::chrono::seconds(10), [&] { return l_wait.left == 0; }))
        log_it(ZYR_LOG_ERROR, "The listeners' workers did not let them go in time");
    // The callbacks that still run hold l_wait: wait for them whatever the time.
    l_wait.cv.wait(l, [&] { return l_wait.left == 0; });
}

int s_listen(const char *a_addr, listener *a_out) {
    char l_host[257] = "";
    uint16_t l_port = 0;
    struct sockaddr_storage l_addr = {};
    int l_family = 0;
    if (!a_addr || zyr_net_parse_config_address(a_addr, l_host, &l_port, &l_addr, &l_family) < 0) {
        log_it(ZYR_LOG_ERROR, "Listening address \"%s\" does not parse", a_addr ? a_addr : "(null)");
        return -2;
    }
    int l_fd = socket(l_family, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    int l_one = 1;
    socklen_t l_len = l_family == AF_INET6 ? sizeof(struct sockaddr_in6) : sizeof(struct sockaddr_in);
    if (l_fd < 0 || setsockopt(l_fd, SOL_SOCKET, SO_REUSEADDR, &l_one, sizeof(l_one)) != 0 ||
        bind(l_fd, (struct sockaddr *)&l_addr, l_len) != 0 || listen(l_fd, SOMAXCONN) != 0) {
        log_it(ZYR_LOG_ERROR, "Can't listen on %s: errno %d", a_addr, errno);
        if (l_fd >= 0) close(l_fd);
        return -2;
    }
    l_len = sizeof(l_addr);
    getsockname(l_fd, (struct sockaddr *)&l_addr, &l_len);
    a_out->port = ntohs(l_addr.ss_family == AF_INET6 ? ((struct sockaddr_in6 *)&l_addr)->sin6_port
                                                     : ((struct sockaddr_in *)&l_addr)->sin_port);
    zyr_events_socket_callbacks_t l_cb = {};
    l_cb.accept_callback = s_accept;
    zyr_events_socket_t *l_es = zyr_events_socket_wrap_no_add(l_fd, &l_cb);
    if (!l_es) {
        close(l_fd);
        return -2;
    }
    l_es->type = ZYR_DESCRIPTOR_TYPE_SOCKET_LISTENING;
    l_es->no_close = true;  // a failed accept (out of descriptors) does not end listening
    a_out->worker = zyr_events_worker_get_auto();
    a_out->uuid = l_es->uuid;
    if (!a_out->worker || zyr_worker_add_events_socket(a_out->worker, l_es) != 0) {
        zyr_events_socket_delete_unsafe(l_es, false);  // closes the descriptor
        return -3;
    }
    log_it(ZYR_LOG_NOTICE, "Listening for links on %s port %u", l_host, a_out->port);
    return 0;
}

}  // namespace

extern "C" void zyr_enc_http_set_acl_callback(zyr_enc_http_acl_callback_t a_callback) {
    std::lock_guard<std::mutex> l(s_mtx);
    s_acl_callback = a_callback;
}

extern "C" int zyr_stream_server_start(const char *const *a_addrs, size_t a_count, zyr_enc_key_t *a_sign_key) {
    if (!a_addrs || !a_count || !a_sign_key) return -1;
    {
        std::lock_guard<std::mutex> l(s_mtx);
        if (s_running) return -1;
    }
    if (!zyr_events_thread_get_count()) return -3;
    std::vector<listener> l_made;
    for (size_t i = 0; i < a_count; i++) {
        listener l_l = {};
        int l_rc = s_listen(a_addrs[i], &l_l);
        if (l_rc) {
            s_listeners_close(l_made);
            return l_rc;
        }
        l_made.push_back(l_l);
    }
    std::lock_guard<std::mutex> l(s_mtx);
    s_listeners = l_made;
    s_sign_key = a_sign_key;
    s_running = true;
    return 0;
}

extern "C" void zyr_stream_server_stop(void) {
    std::vector<listener> l_listeners;
    std::vector<std::pair<zyr_worker_t *, uint64_t>> l_conns;
    std::unordered_map<std::string, session> l_sessions;
    {
        std::unique_lock<std::mutex> l(s_mtx);
        if (!s_running) return;
        s_running = false;
        // The requests in hand run to their end (one in the access-list callback, too): no new
        // one starts, and from the return of the stop none runs.
        s_idle_cv.wait(l, [] { return s_in_flight == 0; });
        l_listeners.swap(s_listeners);
        for (auto &it : s_half_open) l_conns.emplace_back(it.second.worker, it.first);
        l_sessions.swap(s_sessions);
        s_streams.clear();
        s_sessions_by_source.clear();
    }
    s_listeners_close(l_listeners);
    for (auto &[worker, uuid] : l_conns)
        if (!zyr_worker_loop_ended(worker)) zyr_events_socket_remove_and_delete_mt(worker, uuid);
    for (auto &it : l_sessions) s_session_free(it.second);
    std::lock_guard<std::mutex> l(s_mtx);
    s_sign_key = nullptr;
}

extern "C" uint16_t zyr_stream_server_port(size_t a_index) {
    std::lock_guard<std::mutex> l(s_mtx);
    return a_index < s_listeners.size() ? s_listeners[a_index].port : 0;
}
