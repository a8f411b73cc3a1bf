// The handshake of the listener: the key exchange (see zyr_stream_server.h).
#include "sdk/net/zyr_stream_server_handshake.h"

#include <stdlib.h>

#include <vector>

#include "sdk/core/zyr_log.h"
#include "sdk/core/zyr_sha3.h"
#include "sdk/crypto/sig/dilithium/dilithium.h"
#include "sdk/crypto/zyr_enc_kex.h"
#include "sdk/crypto/zyr_sign.h"
#include "sdk/net/zyr_client.h"
#include "sdk/net/zyr_stream_server_sessions.h"

#define LOG_TAG "zyr_stream_server"

namespace {

constexpr size_t c_key_id_len = 32;  // letters and digits
constexpr size_t c_block_key_min = 16, c_block_key_max = 64;
constexpr size_t c_sign_count_max = 2;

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

}  // namespace

// The key exchange. The body is the Base64 of the client's public key and its signature
// records over it.
void zyr_stream_server_enc_init(zyr_events_socket_t *a_es, const zyr_stream_server_request &a_req,
                                const std::string &a_query) {
    uint64_t l_enc_type = 0, l_kex_type = 0, l_pkey_size = 0, l_block = 0, l_sign_count = 0, l_version = 0;
    if (!zyr_stream_server_param_uint(a_query, "enc_type", ZYR_ENC_KEY_TYPE_LAST, &l_enc_type) ||
        !zyr_stream_server_param_uint(a_query, "pkey_exchange_type", ZYR_ENC_KEY_TYPE_LAST, &l_kex_type) ||
        !zyr_stream_server_param_uint(a_query, "pkey_exchange_size", ZYR_STREAM_SERVER_REQUEST_MAX, &l_pkey_size) ||
        !zyr_stream_server_param_uint(a_query, "block_key_size", c_block_key_max, &l_block) ||
        !zyr_stream_server_param_uint(a_query, "sign_count", c_sign_count_max, &l_sign_count))
        return zyr_stream_server_refuse(a_es, 400, "a key exchange with a malformed query");
    (void)zyr_stream_server_param_uint(a_query, "protocol_version", ZYR_CLIENT_PROTOCOL_VERSION_MAX, &l_version);
    // The session key is one of the symmetric ciphers (the key types up to SEED_OFB).
    if (l_kex_type != ZYR_ENC_KEY_TYPE_KYBER || l_pkey_size != ZYR_ENC_KYBER_PUBLIC_SIZE || l_block < c_block_key_min ||
        l_enc_type > ZYR_ENC_KEY_TYPE_SEED_OFB)
        return zyr_stream_server_refuse(a_es, 400, "a key exchange of an unsupported kind");
    std::string l_data = zyr_stream_server_unb64(a_req.body, ZYR_ENC_DATA_BASE64);
    if (l_data.size() < l_pkey_size) return zyr_stream_server_refuse(a_es, 400, "a key exchange without its key");
    // Every record must be whole and verify over the public key: the first is the client's
    // authorisation key, the last its node key. Their shapes are read first (no cost); then a
    // body answered before is refused (a replay costs no signature), and each answer, which
    // costs a signature, is bound by the rates of the source, its group and all, judged before
    // the records are verified; a peer whose node record names a node the listener keeps or
    // linked before passes a spent rate on a rate of its own once its records verify.
    std::vector<const zyr_sign_t *> l_signs;
    size_t l_off = l_pkey_size;
    for (uint64_t i = 0; i < l_sign_count; i++) {
        if (l_data.size() - l_off < ZYR_SIGN_HEADER_SIZE)
            return zyr_stream_server_refuse(a_es, 400, "a key exchange with a cut record");
        const zyr_sign_t *l_sign = (const zyr_sign_t *)(l_data.data() + l_off);
        uint64_t l_size = (uint64_t)ZYR_SIGN_HEADER_SIZE + l_sign->header.sign_size + l_sign->header.sign_pkey_size;
        if (!l_sign->header.sign_size || !l_sign->header.sign_pkey_size || l_size > l_data.size() - l_off)
            return zyr_stream_server_refuse(a_es, 400, "a key exchange with a cut record");
        if (!s_record_shape_ok(l_sign))
            return zyr_stream_server_refuse(a_es, 400, "a key exchange with a malformed record");
        l_signs.push_back(l_sign);
        l_off += l_size;
    }
    if (l_off != l_data.size())
        return zyr_stream_server_refuse(a_es, 400, "a key exchange with bytes past its records");
    auto l_verified = [&]() {
        for (const zyr_sign_t *l_sign : l_signs)
            if (zyr_sign_verify(l_sign, l_data.data(), l_pkey_size) != 0) return false;
        return true;
    };
    zyr_hash_fast_t l_digest_hash;
    if (!zyr_hash_fast(l_data.data(), l_data.size(), &l_digest_hash))
        return zyr_stream_server_refuse(a_es, 500, "a key exchange that could not be read");
    const std::string l_digest((const char *)l_digest_hash.raw, sizeof(l_digest_hash.raw));
    const uint64_t l_claimed = l_signs.empty() ? 0 : zyr_stream_node_addr_from_sign(l_signs.back()).uint64;
    zyr_stream_server_origin l_origin = zyr_stream_server_conn_origin(a_es->uuid);
    zyr_stream_server_state &l_st = zyr_stream_server_state_get();
    enum { PASSED, REPLAYED, SPENT } l_rate = SPENT;
    {
        std::lock_guard<std::mutex> l(l_st.mtx);
        const uint64_t l_now = zyr_stream_server_now_ms();
        if (!l_st.kex_rate.first_sight(l_digest, l_now, false)) l_rate = REPLAYED;
        else if (l_st.kex_rate.spend(l_origin, l_now)) l_rate = PASSED;
        if (l_rate == PASSED) (void)l_st.kex_rate.first_sight(l_digest, l_now, true);
    }
    if (l_rate == REPLAYED) return zyr_stream_server_refuse(a_es, 403, "a key exchange answered before (a replay)");
    bool l_checked = false;
    bool l_may_check = false;
    const bool l_claimed_kept = l_rate == SPENT && zyr_stream_server_node_kept(l_claimed);
    if (l_rate == SPENT && (l_claimed_kept || zyr_stream_server_node_known(l_claimed))) {
        std::lock_guard<std::mutex> l(l_st.mtx);
        l_may_check = l_st.kex_rate.spend_claim(l_claimed, l_origin, l_claimed_kept, zyr_stream_server_now_ms());
    }
    if (l_may_check) {
        if (!l_verified())
            return zyr_stream_server_refuse(a_es, 403, "a key exchange whose signature does not verify");
        l_checked = true;
        std::lock_guard<std::mutex> l(l_st.mtx);
        const uint64_t l_now = zyr_stream_server_now_ms();
        if (l_st.kex_rate.first_sight(l_digest, l_now, false) &&
            l_st.kex_rate.spend_node(l_claimed, l_origin, l_claimed_kept, l_now)) {
            l_rate = PASSED;
            (void)l_st.kex_rate.first_sight(l_digest, l_now, true);
        }
    }
    if (l_rate != PASSED) return zyr_stream_server_refuse(a_es, 503, "a key exchange past its rate");
    if (!l_checked && !l_verified())
        return zyr_stream_server_refuse(a_es, 403, "a key exchange whose signature does not verify");
    // A peer of the node's configuration, known by its node key now proven: its session and
    // stream take kept places whatever address it dials from.
    if (zyr_stream_server_node_kept(l_claimed)) l_origin.kept = true;

    zyr_enc_key_t *l_bob = zyr_enc_key_new(ZYR_ENC_KEY_TYPE_KYBER);
    void *l_answer = nullptr;
    size_t l_answer_size =
        l_bob && l_bob->gen_bob_shared_key ? l_bob->gen_bob_shared_key(l_bob, l_data.data(), l_pkey_size, &l_answer) : 0;
    const std::string l_key_id = zyr_stream_server_random_text(c_key_id_len);
    zyr_enc_key_t *l_key = l_answer_size && !l_key_id.empty() && l_bob->private_key
                               ? zyr_enc_key_new_generate((zyr_enc_key_type_t)l_enc_type, l_bob->private_key,
                                                          l_bob->private_key_size, l_key_id.data(), l_key_id.size(),
                                                          l_block)
                               : nullptr;
    if (l_bob) zyr_enc_key_delete(l_bob);
    if (!l_key) {
        free(l_answer);
        return zyr_stream_server_refuse(a_es, l_answer_size ? 400 : 500, "a key exchange that gives no session key");
    }
    std::string l_answer_s((const char *)l_answer, l_answer_size);
    free(l_answer);

    std::string l_node_sign;
    zyr_stream_server_session l_s;
    l_s.key = l_key;
    l_s.origin = l_origin;
    if (!l_signs.empty()) l_s.peer = zyr_stream_node_addr_from_sign(l_signs.back());
    zyr_enc_http_acl_callback_t l_acl_cb = nullptr;
    zyr_enc_key_t *l_sign_key = nullptr;
    {
        std::lock_guard<std::mutex> l(l_st.mtx);
        if (l_st.running) {
            l_sign_key = l_st.sign_key;
            l_acl_cb = l_st.acl_callback;
        }
    }
    if (!l_sign_key) {  // the server stops
        zyr_stream_server_session_free(l_s);
        return zyr_stream_server_answer(a_es, 500, "");
    }
    // Outside the lock: the key stays until the stop returns, which waits for this request.
    if (zyr_sign_t *l_sign = zyr_sign_create(l_sign_key, l_answer_s.data(), l_answer_s.size())) {
        l_node_sign = zyr_stream_server_b64(l_sign, zyr_sign_get_size(l_sign));
        free(l_sign);
    }
    if (l_acl_cb) {
        zyr_hash_fast_t l_hash;
        bool l_have = !l_signs.empty() && zyr_sign_get_pkey_hash(l_signs.front(), &l_hash);
        l_s.acl = l_acl_cb(l_have ? &l_hash : nullptr, &l_s.acl_count);
        if (!l_s.acl) l_s.acl_count = 0;
    }
    std::string l_json = "{\"encrypt_id\":\"" + zyr_stream_server_b64(l_key_id.data(), l_key_id.size()) +
                         "\",\"encrypt_msg\":\"" +
                         zyr_stream_server_b64(l_answer_s.data(), l_answer_s.size()) + "\"";
    if (!l_node_sign.empty()) l_json += ",\"node_sign\":\"" + l_node_sign + "\"";
    l_json += ",\"zyr_protocol_version\":" + std::to_string(ZYR_STREAM_SERVER_PROTOCOL_VERSION) + "}";
    const zyr_stream_node_addr_t l_peer = l_s.peer;
    bool l_added = false;
    {
        std::lock_guard<std::mutex> l(l_st.mtx);
        if (l_st.running)
            l_added = zyr_stream_server_session_add_unsafe(l_key_id, std::move(l_s), zyr_stream_server_now_ms());
        else zyr_stream_server_session_free(l_s);
    }
    if (!l_added)  // answered outside the lock, which the answer takes
        return zyr_stream_server_refuse(a_es, 500, "a key exchange while stopping, or past its source's sessions");
    // A line each only in debug; the count of a minute's exchanges is one line.
    log_it(ZYR_LOG_DEBUG, "Key exchange with %s (node %s) done", l_origin.address.c_str(),
           zyr_stream_node_addr_to_str_static_(l_peer).s);
    uint64_t l_told = 0, l_groups = 0;
    {
        std::lock_guard<std::mutex> l(l_st.mtx);
        const uint64_t l_now = zyr_stream_server_now_ms();
        l_st.kex_done++;
        if (l_st.kex_groups.size() < c_kex_summary_groups_max) l_st.kex_groups.insert(l_origin.group);
        if (!l_st.kex_summary_ms) l_st.kex_summary_ms = l_now ? l_now : 1;
        if (l_now - l_st.kex_summary_ms >= c_kex_summary_ms || l_now < l_st.kex_summary_ms) {
            l_told = l_st.kex_done;
            l_groups = l_st.kex_groups.size();
            l_st.kex_done = 0;
            l_st.kex_groups.clear();
            l_st.kex_summary_ms = l_now ? l_now : 1;
        }
    }
    if (l_told)
        log_it(ZYR_LOG_INFO, "Key exchanges answered since the last count: %llu, from %llu%s address groups",
               (unsigned long long)l_told, (unsigned long long)l_groups,
               l_groups >= c_kex_summary_groups_max ? " or more" : "");
    zyr_stream_server_answer(a_es, 200, l_json);
}

