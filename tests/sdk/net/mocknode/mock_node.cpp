/*
 * Plays the node's end of an encrypted session over an in-process HTTP server, with handle picking
 * a branch by the start of the request target. A handshake leaves a session key in m_sessions
 * under a key id; later requests name that id in their KeyID header and are deciphered with the
 * stored key. A stream-control request in turn files a stream key under a number, which
 * handle_stream looks up when the stream connection arrives, so the order is handshake, stream
 * control, stream. Requests are recorded on the way for the accessors to return, and m_mtx guards
 * those records together with both key maps.
 */
#include "sdk/net/mocknode/mock_node.h"
#include "tests/support/zyr_test_paths.h"

#include <json-c/json.h>

#include <cstring>
#include <fstream>
#include <sstream>
#include <thread>

#include "sdk/crypto/zyr_enc_kex.h"
#include "sdk/crypto/zyr_sign.h"
#include "sdk/net/net_test_support.h"
#include "sdk/net/zyr_stream.h"

namespace mocknode {

namespace {

// The buffer gets the macro's size plus slack, then shrinks to the length the encoder returns, so
// no padding bytes reach the caller.
std::string b64(const std::string &a_in, zyr_enc_data_type_t a_kind = ZYR_ENC_DATA_BASE64) {
    std::string l_out(ZYR_ENC_BASE64_ENCODE_SIZE(a_in.size()) + 1, '\0');
    l_out.resize(zyr_enc_base64_encode(a_in.data(), a_in.size(), l_out.data(), a_kind));
    return l_out;
}

std::string unb64(const std::string &a_in, zyr_enc_data_type_t a_kind = ZYR_ENC_DATA_BASE64) {
    std::string l_out(ZYR_ENC_BASE64_DECODE_SIZE(a_in.size()) + 2, '\0');
    l_out.resize(zyr_enc_base64_decode(a_in.data(), a_in.size(), l_out.data(), a_kind));
    return l_out;
}

std::string enc(zyr_enc_key_t *a_key, const std::string &a_in) {
    std::string l_out(zyr_enc_code_out_size(a_key, a_in.size(), ZYR_ENC_DATA_RAW) + 1, '\0');
    l_out.resize(zyr_enc_code(a_key, a_in.data(), a_in.size(), l_out.data(), l_out.size(), ZYR_ENC_DATA_RAW));
    return l_out;
}

// A decode that returns 0 gives an empty string, which the length checks in handle and
// handle_stream then turn down.
std::string dec(zyr_enc_key_t *a_key, const std::string &a_in) {
    std::string l_out(zyr_enc_decode_out_size(a_key, a_in.size(), ZYR_ENC_DATA_RAW) + 1, '\0');
    l_out.resize(zyr_enc_decode(a_key, a_in.data(), a_in.size(), l_out.data(), l_out.size(), ZYR_ENC_DATA_RAW));
    return l_out;
}

std::string http_reply(const std::string &a_body, int a_status = 200) {
    std::ostringstream l_s;
    l_s << "HTTP/1.1 " << a_status << (a_status == 200 ? " OK" : " Error") << "\r\nContent-Length: " << a_body.size()
        << "\r\nConnection: close\r\n\r\n"
        << a_body;
    return l_s.str();
}

// Searching from the preceding CRLF matches the name only at the start of a line. The match is
// case-sensitive and wants exactly one space after the colon. For "KeyID" the value starts 5 + 4 =
// 9 characters after the match. A missing header gives "".
std::string header_value(const std::string &a_req, const std::string &a_name) {
    size_t l_pos = a_req.find("\r\n" + a_name + ": ");
    if (l_pos == std::string::npos) return "";
    l_pos += a_name.size() + 4;
    return a_req.substr(l_pos, a_req.find("\r\n", l_pos) - l_pos);
}

using net_test::le;
using net_test::le32;

// Fills a_out up to a_n bytes in total, counting what it already holds, so callers pass an empty
// string. False means the peer closed or the socket failed; a_n of 0 succeeds at once.
bool read_exact(int a_fd, std::string &a_out, size_t a_n, const std::atomic<bool> *a_stop_unused = nullptr) {
    (void)a_stop_unused;
    while (a_out.size() < a_n) {
        struct pollfd l_p = {a_fd, POLLIN, 0};
        int l_rc = poll(&l_p, 1, 20);
        if (l_rc < 0) return false;
        // A poll timeout is not a failure: the wait goes on for as long as the connection stays
        // open.
        if (l_rc == 0) continue;
        char l_buf[4096];
        // Capped at what is still missing, so bytes of the following packet stay in the socket for
        // the next call.
        ssize_t l_got = recv(a_fd, l_buf, std::min(sizeof(l_buf), a_n - a_out.size()), 0);
        if (l_got <= 0) return false;
        a_out.append(l_buf, (size_t)l_got);
    }
    return true;
}

}  // namespace

mock_node::mock_node(options a_options) : m_opt(a_options) {
    m_cert = zyr_cert_generate_mem("mocknode-sign", ZYR_ENC_KEY_TYPE_SIG_DILITHIUM);
    // The node address is derived from a signature record, so a throwaway text is signed just to
    // obtain one.
    zyr_sign_t *l_probe = zyr_sign_create(m_cert->enc_key, "probe", 5);
    m_node_addr = zyr_stream_node_addr_from_sign(l_probe);
    free(l_probe);
    // Created last, because the callback uses m_cert and m_opt.
    m_server = std::make_unique<zyr_test::http_test_server>(
        [this](zyr_test::http_test_server::conn &c, const std::string &r) { return handle(c, r); });
}

mock_node::~mock_node() {
    // Stopped before the frees below, since request handling uses these raw key pointers and the
    // certificate.
    m_server->stop();
    for (auto &s : m_sessions) zyr_enc_key_delete(s.second);
    zyr_cert_delete(m_cert);
}

// Like the other accessors, returns a copy made under the lock, so the caller's list does not
// change as more requests come in.
std::vector<std::string> mock_node::envelopes() {
    std::lock_guard<std::mutex> l(m_mtx);
    return m_envelopes;
}
std::vector<std::string> mock_node::sub_urls() {
    std::lock_guard<std::mutex> l(m_mtx);
    return m_sub_urls;
}
std::vector<std::string> mock_node::raw_paths() {
    std::lock_guard<std::mutex> l(m_mtx);
    return m_raw_paths;
}
std::vector<std::string> mock_node::signed_bodies() {
    std::lock_guard<std::mutex> l(m_mtx);
    return m_signed;
}
std::vector<std::pair<std::string, std::string>> mock_node::handshakes_seen() {
    std::lock_guard<std::mutex> l(m_mtx);
    return m_handshakes_seen;
}
std::string mock_node::last_key_id() {
    std::lock_guard<std::mutex> l(m_mtx);
    return m_last_key_id;
}

// The fixture is read anew on each call. An unreadable file, text that does not parse and an
// unlisted method all end in the same -32601 error. l_reply is borrowed from l_all, so it must be
// turned into text before l_all is released.
std::string mock_node::reply_for(const std::string &a_method) {
    std::ifstream l_file(zyr_test::fixtures_dir() + "/mocknode/replies.json");
    std::stringstream l_text;
    l_text << l_file.rdbuf();
    json_object *l_all = json_tokener_parse(l_text.str().c_str());
    json_object *l_reply = nullptr;
    std::string l_out = "{\"errors\": [{\"code\": -32601, \"message\": \"unknown method\"}]}";
    if (l_all && json_object_object_get_ex(l_all, a_method.c_str(), &l_reply))
        l_out = json_object_to_json_string_ext(l_reply, JSON_C_TO_STRING_PLAIN);
    json_object_put(l_all);
    return l_out;
}

bool mock_node::handle(zyr_test::http_test_server::conn &a_conn, const std::string &a_request) {
    size_t l_sp1 = a_request.find(' '), l_sp2 = a_request.find(' ', l_sp1 + 1);
    // Skips the space and the leading slash: in "POST /enc_init/x HTTP/1.1" the spaces are at 4
    // and 16, giving the 10 characters "enc_init/x".
    std::string l_target = a_request.substr(l_sp1 + 2, l_sp2 - l_sp1 - 2);
    size_t l_hdr_end = a_request.find("\r\n\r\n");
    std::string l_body = a_request.substr(l_hdr_end + 4);

    if (l_target.rfind("enc_init/", 0) == 0) {
        // The atomic increment gives each handshake its own number, starting at 1. With
        // bad_handshakes = 2, numbers 1 and 2 get the useless reply and the third gets the id
        // "mock3session".
        int l_n = ++m_handshakes;
        {
            std::lock_guard<std::mutex> l(m_mtx);
            m_handshakes_seen.emplace_back(l_target, unb64(l_body));
        }
        if (l_n <= m_opt.bad_handshakes) {
            a_conn.send(http_reply("{\"nothing\": \"here\"}"));
            return false;
        }
        std::string l_data = unb64(l_body);
        if (l_data.size() < ZYR_ENC_KYBER_PUBLIC_SIZE) {
            a_conn.send(http_reply("bad", 400));
            return false;
        }
        zyr_enc_key_t *l_bob = zyr_enc_key_new(ZYR_ENC_KEY_TYPE_KYBER);
        void *l_answer = nullptr;
        // Allocates the answer, freed below, and leaves the shared secret in l_bob->private_key,
        // from which the session key is made.
        size_t l_answer_size = l_bob->gen_bob_shared_key(l_bob, l_data.data(), ZYR_ENC_KYBER_PUBLIC_SIZE, &l_answer);
        std::string l_key_id = "mock" + std::to_string(l_n) + "session";
        // Cuts or pads the 12 characters of "mock1session": size 4 gives "mock", size 16 gives
        // "mock1sessionkkkk". The id is an input to the key generated next, so it must have its
        // final form here.
        if (m_opt.key_id_size) l_key_id.resize(m_opt.key_id_size, 'k');
        zyr_enc_key_t *l_session = zyr_enc_key_new_generate(ZYR_ENC_KEY_TYPE_SALSA2012, l_bob->private_key,
                                                            l_bob->private_key_size, l_key_id.data(), l_key_id.size(), 32);
        zyr_enc_key_delete(l_bob);
        std::string l_answer_s((const char *)l_answer, l_answer_size);
        // Appended before signing, so a valid signature covers the extra bytes too.
        l_answer_s.append(m_opt.answer_extra, 'Z');
        free(l_answer);
        {
            // Stored before the reply goes out, so the client's next request already finds its
            // session.
            std::lock_guard<std::mutex> l(m_mtx);
            m_sessions[l_key_id] = l_session;
        }
        std::string l_json = "{\"encrypt_id\": \"" + b64(l_key_id) + "\", \"encrypt_msg\": \"" + b64(l_answer_s) + "\"";
        if (m_opt.sign != sign_mode::none) {
            // The signature covers the raw answer bytes, not their base64 text.
            zyr_sign_t *l_sign = zyr_sign_create(m_cert->enc_key, l_answer_s.data(), l_answer_s.size());
            std::string l_rec((const char *)l_sign, zyr_sign_get_size(l_sign));
            if (m_opt.sign == sign_mode::tampered)  // a bit of the signature proper, behind the public key
                l_rec[ZYR_SIGN_HEADER_SIZE + l_sign->header.sign_pkey_size + 40] ^= 0x40;
            free(l_sign);
            l_json += ", \"node_sign\": \"" + b64(l_rec) + "\"";
        }
        if (m_opt.protocol_version) l_json += ", \"zyr_protocol_version\": " + std::to_string(m_opt.protocol_version);
        l_json += "}";
        a_conn.send(http_reply(l_json));
        return false;
    }

    // Tested before the KeyID lookup because a stream connection is identified by its stream id.
    // The prefix is 27 characters long, and stoul stops at the first non-digit, so further
    // parameters are ignored.
    if (l_target.rfind("stream/globaldb?session_id=", 0) == 0)
        return handle_stream(a_conn, (uint32_t)std::stoul(l_target.substr(27)));

    // Encrypted requests: <path>/<enciphered sub-URL>?<enciphered query>
    std::string l_key_id = header_value(a_request, "KeyID");
    zyr_enc_key_t *l_key = nullptr;
    {
        // Recorded before the session check, so requests refused with 403 show up in raw_paths and
        // last_key_id as well.
        std::lock_guard<std::mutex> l(m_mtx);
        m_last_key_id = l_key_id;
        m_raw_paths.push_back(l_target);
        auto l_it = m_sessions.find(l_key_id);
        if (l_it != m_sessions.end()) l_key = l_it->second;
    }
    if (!l_key) {
        a_conn.send(http_reply("no session", 403));
        return false;
    }
    size_t l_slash = l_target.find('/'), l_q = l_target.find('?');
    // The path and query parts are base64 over cipher text, while the body further down is raw
    // cipher text. Without a '?', substr clamps the huge length to the rest of the target.
    std::string l_sub = dec(l_key, unb64(l_target.substr(l_slash + 1, l_q - l_slash - 1), m_opt.path_kind));
    std::string l_query = l_q == std::string::npos ? "" : dec(l_key, unb64(l_target.substr(l_q + 1), m_opt.path_kind));
    {
        std::lock_guard<std::mutex> l(m_mtx);
        m_sub_urls.push_back(l_sub + "?" + l_query);
    }
    std::string l_plain = dec(l_key, l_body);

    if (l_target.rfind("stream_ctl/", 0) == 0) {
        uint32_t l_id;
        std::string l_stream_key = "streamkey" + l_key_id;
        {
            std::lock_guard<std::mutex> l(m_mtx);
            l_id = m_next_stream++;
            m_stream_keys[l_id] = l_stream_key;
        }
        // For the first stream of session "mock1session" with default options this reads "7
        // streamkeymock1session 26 6 0".
        std::string l_reply = std::to_string(l_id) + " " + l_stream_key;
        if (m_opt.stream_protocol_version) l_reply += " " + std::to_string(m_opt.stream_protocol_version) + " 6 0";
        a_conn.send(http_reply(enc(l_key, l_reply)));
        return false;
    }

    // exec_cmd: u32 text length + 1, u32 signature size, text, NUL, signature record.
    std::string l_reply;
    {
        std::lock_guard<std::mutex> l(m_mtx);
        m_signed.push_back(l_plain);
    }
    // The size test comes first so that both length fields can be read, and the cast to size_t
    // keeps the sum from wrapping at 32 bits. For the text "{}" the first field is 3, counting the
    // NUL, and the signature starts at offset 11.
    if (l_plain.size() < 9 || l_plain.size() != 8 + (size_t)le32(l_plain, 0) + le32(l_plain, 4) ||
        l_plain[8 + le32(l_plain, 0) - 1] != '\0') {
        l_reply = "{\"errors\": [{\"code\": -32600, \"message\": \"bad request layout\"}]}";
    } else {
        std::string l_text = l_plain.substr(8, le32(l_plain, 0) - 1);
        const zyr_sign_t *l_sign = (const zyr_sign_t *)(l_plain.data() + 8 + le32(l_plain, 0));
        // Verified over the text without its NUL. Only texts that pass reach m_envelopes, whereas
        // m_signed also holds the rejected bodies.
        if (zyr_sign_verify(l_sign, l_text.data(), l_text.size()) != 0) {
            l_reply = "{\"errors\": [{\"code\": -32001, \"message\": \"bad signature\"}]}";
        } else {
            {
                std::lock_guard<std::mutex> l(m_mtx);
                m_envelopes.push_back(l_text);
            }
            json_object *l_env = json_tokener_parse(l_text.c_str());
            json_object *l_m = nullptr;
            std::string l_method = l_env && json_object_object_get_ex(l_env, "method", &l_m) ? json_object_get_string(l_m) : "";
            json_object_put(l_env);
            if (l_method == "mock_drop") return false;
            if (l_method == "mock_empty") {
                a_conn.send(http_reply(""));
                return false;
            }
            if (l_method == "mock_garbage") {
                // Enciphered with the right session key, so deciphering works and it is the JSON
                // parsing that fails.
                a_conn.send(http_reply(enc(l_key, "<html>not json</html>")));
                return false;
            }
            if (l_method == "mock_slow") a_conn.pause(m_opt.slow_ms);
            l_reply = reply_for(l_method);
        }
    }
    // Layout and signature errors also travel enciphered under HTTP status 200.
    a_conn.send(http_reply(enc(l_key, l_reply)));
    return false;
}

bool mock_node::handle_stream(zyr_test::http_test_server::conn &a_conn, uint32_t a_stream_id) {
    std::string l_key_text;
    {
        std::lock_guard<std::mutex> l(m_mtx);
        l_key_text = m_stream_keys[a_stream_id];
    }
    zyr_enc_key_t *l_key =
        zyr_enc_key_new_generate(ZYR_ENC_KEY_TYPE_SALSA2012, l_key_text.data(), l_key_text.size(), nullptr, 0, 32);
    a_conn.send("HTTP/1.1 200 OK\r\n\r\n");
    uint64_t l_seq = 0;
    const std::string l_sig("\xA0\x95\x96\xA9\x9E\x5C\xFB\xFA", 8);
    for (;;) {
        std::string l_hdr;
        // The 37 header bytes are signature 8, payload size 4 (offset 8), time 8, type 1 (offset
        // 20) and two 8-byte fields.
        if (!read_exact(a_conn.fd, l_hdr, 37) || l_hdr.substr(0, 8) != l_sig) break;
        std::string l_payload;
        // The payload is read before the type is looked at, so a skipped packet leaves the socket
        // at the next header.
        if (!read_exact(a_conn.fd, l_payload, le32(l_hdr, 8))) break;
        if ((uint8_t)l_hdr[20] != 0x00) continue;  // only whole DATA packets are echoed
        std::string l_ch = dec(l_key, l_payload);
        if (l_ch.size() < 16) continue;
        m_stream_packets++;
        // Back on the same channel, type plus one, our own sequence numbers.
        std::string l_out = l_ch.substr(0, 2) + (char)(l_ch[2] + 1) + '\0' + le(l_seq++, 8) + l_ch.substr(12);
        std::string l_cipher = enc(l_key, l_out);
        std::string l_pkt = l_sig + le(l_cipher.size(), 4) + le((uint64_t)time(nullptr), 8) + '\0' + le(0, 8) + le(0, 8) + l_cipher;
        if (!a_conn.send(l_pkt)) break;
    }
    zyr_enc_key_delete(l_key);
    return false;
}

}  // namespace mocknode
