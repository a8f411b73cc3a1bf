// A loopback mock of a node's encrypted-session side, for the encrypted client and JSON-RPC
// tests. It listens on a free port and answers:
//   POST /enc_init/<segment>?...   Kyber-512 as Bob: the session key id, the answer, optionally
//                                  the node's signature over the answer, and its protocol version;
//   POST /stream_ctl/<enc>?<enc>   a stream id and stream key (enciphered with the session key);
//   POST /exec_cmd/<enc>?<enc>     a signed JSON-RPC request: checks its layout and signature and
//                                  answers the method from tests/fixtures/mocknode/replies.json;
//   GET /stream/globaldb?...       a stream connection: every channel packet that arrives is sent
//                                  back on the same channel with its type plus one.
// Methods "mock_slow", "mock_garbage", "mock_empty" and "mock_drop" give a late reply, bytes that
// do not decipher to JSON, an empty body and a dropped connection.
#pragma once

#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "sdk/core/zyr_base64.h"
#include "sdk/core/zyr_common.h"
#include "sdk/crypto/zyr_cert.h"
#include "sdk/crypto/zyr_enc_key.h"
#include "sdk/io/http_test_server.h"

namespace mocknode {

class mock_node {
public:
    enum class sign_mode { none, valid, tampered };
    struct options {
        int protocol_version = 26;  // 0: the handshake reply names none
        int stream_protocol_version = 26;  // third field of the stream-control reply; 0: left out
        sign_mode sign = sign_mode::none;
        int bad_handshakes = 0;  // this many handshakes are answered with a bad reply first
        zyr_enc_data_type_t path_kind = ZYR_ENC_DATA_BASE64_URL;
        int slow_ms = 1500;
        size_t answer_extra = 0;  // bytes of 0x5A appended to the key-exchange answer
        size_t key_id_size = 0;   // a session key id of this many bytes ("mock<n>session" when 0)
    };

    explicit mock_node(options a_options);
    mock_node() : mock_node(options()) {}
    ~mock_node();

    uint16_t port() const { return m_server->port(); }
    zyr_stream_node_addr_t node_addr() const { return m_node_addr; }
    int handshakes() const { return m_handshakes; }
    // Deciphered request envelopes and sub-URLs, in arrival order.
    std::vector<std::string> envelopes();
    std::vector<std::string> sub_urls();
    std::vector<std::string> raw_paths();
    // Raw signed request bodies (after deciphering) and the header lines of the last request.
    std::vector<std::string> signed_bodies();
    std::string last_key_id();
    // Handshake requests: path with query, and the decoded body (public key, then signature records).
    std::vector<std::pair<std::string, std::string>> handshakes_seen();
    int stream_packets() const { return m_stream_packets; }

private:
    bool handle(zyr_test::http_test_server::conn &a_conn, const std::string &a_request);
    bool handle_stream(zyr_test::http_test_server::conn &a_conn, uint32_t a_stream_id);
    std::string reply_for(const std::string &a_method);

    options m_opt;
    zyr_cert_t *m_cert = nullptr;
    zyr_stream_node_addr_t m_node_addr = {0};
    std::atomic<int> m_handshakes{0}, m_stream_packets{0};
    std::mutex m_mtx;
    std::map<std::string, zyr_enc_key_t *> m_sessions;
    std::map<uint32_t, std::string> m_stream_keys;
    uint32_t m_next_stream = 7;
    std::vector<std::string> m_envelopes, m_sub_urls, m_raw_paths, m_signed;
    std::vector<std::pair<std::string, std::string>> m_handshakes_seen;
    std::string m_last_key_id;
    std::unique_ptr<zyr_test::http_test_server> m_server;
};

}  // namespace mocknode
