/*
 * The listener's stream request and the stream's own connection (see zyr_stream_server.h).
 *
 * A stream holds a place among the streams (shared by address group, zyr_stream_server_bounds.h)
 * from its stream request until its session is freed (the stream closed, or never opened):
 * the stream session's delete callback gives it back. That callback may run on any thread and
 * under the listener's mutex, so the streams' places have a lock of their own, taken after the
 * listener's and never held while a session is freed.
 */
#include "sdk/net/zyr_stream_server_stream.h"

#include <stdlib.h>
#include <string.h>

#include <algorithm>
#include <vector>

#include "sdk/core/zyr_log.h"
#include "sdk/net/zyr_stream_link.h"
#include "sdk/net/zyr_stream_server_sessions.h"

#define LOG_TAG "zyr_stream_server"

namespace {

constexpr size_t c_stream_key_len = 48;  // letters and digits
constexpr size_t c_channels_max = 15;    // a session's active channels text holds 15

// What a stream's place stands for: its stream request's session (by key id) until it is
// opened, then its connection.
struct stream_entry {
    std::string key_id;
    bool open = false;
    zyr_worker_t *worker = nullptr;
    uint64_t uuid = 0;
    // Its stream session: alive while the entry is (its delete callback drops the entry under
    // s_stream_count_mtx before the session is freed).
    zyr_stream_session_t *ss = nullptr;
    uint64_t peer = 0;  // the node address of its open stream
};

std::mutex s_stream_count_mtx;
zyr_stream_server_places s_stream_places({ZYR_STREAM_SERVER_STREAMS_PER_SOURCE, ZYR_STREAM_SERVER_STREAMS_PER_GROUP,
                                   ZYR_STREAM_SERVER_STREAMS_TOTAL, ZYR_STREAM_SERVER_STREAMS_KEPT});
std::unordered_map<uint64_t, stream_entry> s_stream_entries;
uint64_t s_stream_place_next = 0;
// The node addresses of open streams: their count of entries, and when their links last carried
// useful work (0: not yet).
struct peer_use {
    size_t entries = 0;
    uint64_t useful_ms = 0;
};
std::unordered_map<uint64_t, peer_use> s_peers;

// Under s_stream_count_mtx: the entry is out.
void s_entry_erase(std::unordered_map<uint64_t, stream_entry>::iterator a_it) {
    if (a_it->second.peer) {
        auto p = s_peers.find(a_it->second.peer);
        if (p != s_peers.end() && !--p->second.entries) s_peers.erase(p);
    }
    s_stream_entries.erase(a_it);
}

void s_place_give_back(uint64_t a_place) {
    std::lock_guard<std::mutex> l(s_stream_count_mtx);
    s_stream_places.remove(a_place);
    auto it = s_stream_entries.find(a_place);
    if (it != s_stream_entries.end()) s_entry_erase(it);
}

// The stream session's delete callback: its place goes back, whatever frees it.
void s_stream_uncount(zyr_stream_session_t *a_ss, void *) {
    if (!a_ss->_inheritor) return;
    uint64_t l_place = 0;
    memcpy(&l_place, a_ss->_inheritor, sizeof(l_place));
    s_place_give_back(l_place);
}

// Under the listener's mutex: takes a place for one more stream of the origin, the crowd's
// oldest stream closed (or its unopened request dropped) for it when a share is full; its id,
// or 0 with *a_refusal. Connections to close, once out of the lock, go to a_to_close.
uint64_t s_stream_take_unsafe(const zyr_stream_server_origin &a_origin, const std::string &a_key_id, uint64_t a_now,
                              std::vector<std::pair<zyr_worker_t *, uint64_t>> *a_to_close, const char **a_refusal) {
    // Requests past their time hold nothing from here.
    zyr_stream_server_sessions_expire_unsafe(a_now);
    for (size_t l_round = 0; l_round < 8; l_round++) {
        stream_entry l_victim;
        {
            std::lock_guard<std::mutex> l(s_stream_count_mtx);
            uint64_t l_id = 0;
            // An open stream is proven once its link carried useful work.
            for (const auto &[l_place, l_e] : s_stream_entries)
                if (l_e.open && l_e.peer) {
                    auto p = s_peers.find(l_e.peer);
                    if (p != s_peers.end() && p->second.useful_ms) s_stream_places.useful(l_place, p->second.useful_ms);
                }
            const auto l_verdict = s_stream_places.judge(a_origin, false, &l_id);
            if (l_verdict == zyr_stream_server_places::PLACE) {
                const uint64_t l_place = ++s_stream_place_next;
                s_stream_places.add(l_place, a_origin, a_now, true);  // held until opened or its time
                s_stream_entries[l_place].key_id = a_key_id;
                return l_place;
            }
            if (l_verdict == zyr_stream_server_places::REFUSE) {
                *a_refusal = s_stream_places.of_source(a_origin.source) >= ZYR_STREAM_SERVER_STREAMS_PER_SOURCE
                                 ? "a stream request past the source's bound of streams"
                                 : "a stream request past the node's bound of streams";
                return 0;
            }
            auto it = s_stream_entries.find(l_id);
            if (it != s_stream_entries.end()) l_victim = it->second;
            if (it == s_stream_entries.end() || l_victim.open) {
                // Its place is the newcomer's from now; the stream goes on its worker.
                s_stream_places.remove(l_id);
                if (it != s_stream_entries.end()) s_entry_erase(it);
                if (l_victim.open) a_to_close->emplace_back(l_victim.worker, l_victim.uuid);
                continue;
            }
        }
        // An unopened request: its session goes, and with it the place (the delete callback).
        zyr_stream_server_session_erase_unsafe(l_victim.key_id);
        std::lock_guard<std::mutex> l(s_stream_count_mtx);
        for (auto it = s_stream_entries.begin(); it != s_stream_entries.end(); ++it)
            if (!it->second.open && it->second.key_id == l_victim.key_id) {
                s_stream_places.remove(it->first);
                s_entry_erase(it);
                break;
            }
    }
    *a_refusal = "a stream request past the node's bound of streams";
    return 0;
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

// The channels a deciphered sub-URL names ("channels=X,enc_type=..." or the older
// "stream_ctl,channels=X"), checked against the session key's type; false when malformed.
bool s_sub_url_channels(const std::string &a_sub_url, zyr_enc_key_type_t a_type, std::string *a_channels) {
    size_t l_at = a_sub_url.find("channels=");
    const std::string l_text = a_sub_url.substr(l_at + 9, a_sub_url.find(',', l_at) - l_at - 9);
    uint64_t l_type = (uint64_t)a_type;
    if (zyr_stream_server_param_uint(a_sub_url, "enc_type", ZYR_ENC_KEY_TYPE_LAST, &l_type) &&
        l_type != (uint64_t)a_type)
        return false;
    return s_channels_parse(l_text, a_channels);
}

}  // namespace

extern "C" void zyr_stream_server_node_useful(uint64_t a_node_addr) {
    if (!a_node_addr) return;
    const uint64_t l_now = zyr_stream_server_now_ms();
    std::lock_guard<std::mutex> l(s_stream_count_mtx);
    auto it = s_peers.find(a_node_addr);
    if (it != s_peers.end()) it->second.useful_ms = std::max(it->second.useful_ms, l_now ? l_now : 1);
}

// The stream request: /stream_ctl/<enciphered sub-URL>?<enciphered query>, KeyID header.
void zyr_stream_server_stream_ctl(zyr_events_socket_t *a_es, const zyr_stream_server_request &a_req,
                                  const std::string &a_rest) {
    zyr_http_header_t *l_id_hdr = zyr_http_header_find(a_req.headers, "KeyID");
    if (!l_id_hdr) return zyr_stream_server_refuse(a_es, 403, "a stream request without a key id");
    const std::string l_key_id = l_id_hdr->value;
    const std::string l_cipher_text = a_rest.substr(0, a_rest.find('?'));
    zyr_stream_server_origin l_origin = zyr_stream_server_conn_origin(a_es->uuid);
    std::string l_sub_url, l_reply, l_stream_key_text = zyr_stream_server_random_text(c_stream_key_len);
    const char *l_refusal = "a stream request of no session";
    std::vector<std::pair<zyr_worker_t *, uint64_t>> l_to_close;
    zyr_stream_server_state &l_st = zyr_stream_server_state_get();
    {
        std::lock_guard<std::mutex> l(l_st.mtx);
        const uint64_t l_now = zyr_stream_server_now_ms();
        zyr_stream_server_session *l_s = zyr_stream_server_session_find_unsafe(l_key_id, l_now);
        if (!l_s || l_s->stream_id) {
            // Unknown, or asked for a stream already.
        } else if (l_s->origin.address != l_origin.address) {
            // The key id is in clear on the wire: a stranger who read it neither uses nor ends
            // the session.
            l_refusal = "a stream request from another address than its handshake";
        } else {
            l_refusal = nullptr;
            // A handshake that proved a kept node's key keeps the stream's place too.
            l_origin.kept = l_origin.kept || l_s->origin.kept;
            for (zyr_enc_data_type_t l_kind : {ZYR_ENC_DATA_BASE64_URL, ZYR_ENC_DATA_BASE64}) {
                std::string l_raw = zyr_stream_server_unb64(l_cipher_text, l_kind);
                if (l_raw.empty()) continue;
                l_sub_url = zyr_stream_server_decipher(l_s->key, l_raw);
                if (l_sub_url.find("channels=") != std::string::npos) break;
                l_sub_url.clear();
            }
            zyr_stream_server_session_touch_unsafe(l_s, l_now);
            std::string l_channels;
            const bool l_well_formed = !l_sub_url.empty() && l_s->peer.uint64 &&
                                       l_s->peer.uint64 != g_node_addr.uint64 &&
                                       !l_stream_key_text.empty() &&
                                       s_sub_url_channels(l_sub_url, l_s->key->type, &l_channels);
            // Taking a place may drop another request's session: the table is looked up again.
            const uint64_t l_place =
                l_well_formed ? s_stream_take_unsafe(l_origin, l_key_id, l_now, &l_to_close, &l_refusal) : 0;
            l_s = zyr_stream_server_session_find_unsafe(l_key_id, l_now);
            uint64_t *l_place_copy = l_place && l_s ? (uint64_t *)malloc(sizeof(uint64_t)) : nullptr;
            zyr_enc_key_t *l_stream_key =
                l_place_copy ? zyr_enc_key_new_generate(l_s->key->type, l_stream_key_text.data(),
                                                        l_stream_key_text.size(), nullptr, 0, 32)
                             : nullptr;
            zyr_stream_session_t *l_ss = l_stream_key ? zyr_stream_session_new_bound() : nullptr;
            if (l_ss) {
                l_ss->key = l_stream_key;
                // The place is given back when the session is freed, whatever frees it.
                memcpy(l_place_copy, &l_place, sizeof(l_place));
                l_ss->_inheritor = l_place_copy;
                l_ss->callback_delete = s_stream_uncount;
                {
                    std::lock_guard<std::mutex> lc(s_stream_count_mtx);
                    auto l_e = s_stream_entries.find(l_place);
                    if (l_e != s_stream_entries.end()) l_e->second.ss = l_ss;
                }
                snprintf(l_ss->active_channel, sizeof(l_ss->active_channel), "%s", l_channels.c_str());
                l_s->stream_session = l_ss;
                l_s->stream_id = l_ss->id;
                l_s->stream_ms = l_now;
                l_s->channels = l_channels;
                zyr_stream_server_session_stream_unsafe(l_key_id, l_s);
                l_reply = std::to_string(l_s->stream_id) + " " + l_stream_key_text + " " +
                          std::to_string(ZYR_STREAM_SERVER_PROTOCOL_VERSION) + " " +
                          std::to_string((int)l_s->key->type) + " 0";
                l_reply = zyr_stream_server_encipher(l_s->key, l_reply);
            } else {
                if (l_stream_key) zyr_enc_key_delete(l_stream_key);
                free(l_place_copy);
                if (l_place) s_place_give_back(l_place);  // taken, and no stream made
            }
            if (l_reply.empty() && l_s) {
                // Refused in the session's own terms: the client reads it as a refusal of access.
                l_reply = zyr_stream_server_encipher(l_s->key, "ERROR");
                if (!l_refusal) l_refusal = "a stream request of no node, or malformed";
                zyr_stream_server_session_erase_unsafe(l_key_id);
            }
        }
    }
    for (auto &[l_worker, l_uuid] : l_to_close) zyr_stream_server_close_mt(l_worker, l_uuid);
    if (!l_to_close.empty())
        zyr_stream_server_log_refusal("a stream closed for a newcomer of a group holding fewer", l_origin);
    if (l_reply.empty())
        return zyr_stream_server_refuse(a_es, 403, l_refusal ? l_refusal : "a stream request of no session");
    if (l_refusal) zyr_stream_server_log_refusal(l_refusal, l_origin);
    zyr_stream_server_answer(a_es, 200, l_reply);
}

// Only from the address of the stream's handshake, once, within ZYR_STREAM_SERVER_STREAM_OPEN_MS
// of the stream request.
void zyr_stream_server_stream_open(zyr_events_socket_t *a_es, const std::string &a_query, size_t a_request_size) {
    uint64_t l_id = 0;
    const std::string l_prefix = "session_id=";
    if (a_query.compare(0, l_prefix.size(), l_prefix) != 0 ||
        !zyr_stream_server_param_uint(a_query, "session_id", UINT32_MAX, &l_id) || !l_id)
        return zyr_stream_server_refuse(a_es, 400, "a stream connection without its stream id");
    zyr_stream_server_session l_s;
    bool l_found = false;
    const char *l_refusal = "a stream connection of an unknown stream";
    zyr_stream_server_state &l_st = zyr_stream_server_state_get();
    {
        std::lock_guard<std::mutex> l(l_st.mtx);
        std::string l_key_id;
        zyr_stream_server_session *l_found_s =
            zyr_stream_server_session_of_stream_unsafe((uint32_t)l_id, zyr_stream_server_now_ms(), &l_key_id);
        auto l_conn = l_st.conns.find(a_es->uuid);
        if (!l_found_s) {
        } else if (l_conn == l_st.conns.end() || l_conn->second.origin.address != l_found_s->origin.address) {
            // Left for its own peer: a stranger neither takes nor spoils it.
            l_refusal = "a stream connection from another address than its handshake";
        } else {
            l_s = *l_found_s;
            l_s.key = nullptr;                   // goes with the table's entry
            l_found_s->stream_session = nullptr;  // the stream takes it
            l_found_s->acl = nullptr;
            // Its place stands for this connection from here.
            if (l_s.stream_session->_inheritor) {
                uint64_t l_place = 0;
                memcpy(&l_place, l_s.stream_session->_inheritor, sizeof(l_place));
                std::lock_guard<std::mutex> lc(s_stream_count_mtx);
                auto it = s_stream_entries.find(l_place);
                if (it != s_stream_entries.end()) {
                    it->second = {std::string(), true, a_es->worker, a_es->uuid, l_s.stream_session, l_s.peer.uint64};
                    if (l_s.peer.uint64) s_peers[l_s.peer.uint64].entries++;
                    s_stream_places.owe(l_place, false);  // a link from here, unproven until it carries work
                }
            }
            zyr_stream_server_session_erase_unsafe(l_key_id);
            l_found = true;
        }
    }
    if (!l_found) return zyr_stream_server_refuse(a_es, 403, l_refusal);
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
               l_s.origin.address.c_str());
        return zyr_stream_server_answer(a_es, 500, "");
    }
    {
        std::lock_guard<std::mutex> l(l_st.mtx);
        zyr_stream_server_conn_release_unsafe(a_es->uuid);
    }
    zyr_stream_server_node_linked(l_s.peer.uint64, l_s.origin.group);
    log_it(ZYR_LOG_NOTICE, "Link from node %s (%s) is a stream with channels \"%s\"",
           zyr_stream_node_addr_to_str_static_(l_s.peer).s, l_s.origin.address.c_str(), l_s.channels.c_str());
    zyr_stream_server_session_free(l_s);
}
