// The listener's sessions (see zyr_stream_server_sessions.h).
#include "sdk/net/zyr_stream_server_sessions.h"

#include <stdlib.h>

#include <unordered_map>

namespace {

// Keeps the sessions in one table, with two indexes leading back to it by stream id and by place,
// and a count of places that decides who may enter. A session enters through the add, which may
// evict others, and gains its stream index entry when it asks for a stream. Single removals go
// through s_session_erase, which keeps all four in step; only the server's stop empties them
// wholesale.
std::unordered_map<std::string, zyr_stream_server_session> s_sessions;  // by key id
std::unordered_map<uint32_t, std::string> s_streams;                     // stream id -> key id
std::unordered_map<uint64_t, std::string> s_by_place;                    // place -> key id
zyr_stream_server_places s_session_places({ZYR_STREAM_SERVER_SESSIONS_PER_SOURCE, ZYR_STREAM_SERVER_SESSIONS_PER_GROUP,
                                   ZYR_STREAM_SERVER_SESSIONS_TOTAL, ZYR_STREAM_SERVER_SESSIONS_KEPT});
uint64_t s_session_place_next = 0;

// The differences are unsigned, so a_now must not be behind the stored times. A session used at
// 5000 expires at 65000, but if it asked for a stream at 20000 it expires at 30000, and no later
// touch extends that.
bool s_session_expired(const zyr_stream_server_session &a_s, uint64_t a_now) {
    return a_now - a_s.used_ms >= ZYR_STREAM_SERVER_SESSION_TTL_MS ||
           (a_s.stream_id && a_now - a_s.stream_ms >= ZYR_STREAM_SERVER_STREAM_OPEN_MS);
}

void s_session_erase(std::unordered_map<std::string, zyr_stream_server_session>::iterator a_it) {
    s_session_places.remove(a_it->second.place);
    s_by_place.erase(a_it->second.place);
    if (a_it->second.stream_id) s_streams.erase(a_it->second.stream_id);
    zyr_stream_server_session_free(a_it->second);
    // Last, since the steps above still read the session through a_it.
    s_sessions.erase(a_it);
}

}  // namespace

void zyr_stream_server_session_free(zyr_stream_server_session &a_s) {
    if (a_s.key) zyr_enc_key_delete(a_s.key);
    a_s.key = nullptr;
    free(a_s.acl);
    a_s.acl = nullptr;
    // Null once zyr_stream_server_stream_open has handed the stream session to its connection,
    // which then outlives the table's entry.
    if (a_s.stream_session) zyr_stream_session_close_mt(a_s.stream_session->id);
    a_s.stream_session = nullptr;
}

zyr_stream_server_session *zyr_stream_server_session_find_unsafe(const std::string &a_key_id, uint64_t a_now_ms) {
    auto it = s_sessions.find(a_key_id);
    if (it == s_sessions.end()) return nullptr;
    if (s_session_expired(it->second, a_now_ms)) {
        s_session_erase(it);  // past its time: unknown from here
        return nullptr;
    }
    // Points into the table: good until this session is erased, which an add, an expiry or another
    // find can do.
    return &it->second;
}

zyr_stream_server_session *zyr_stream_server_session_of_stream_unsafe(uint32_t a_stream_id, uint64_t a_now_ms,
                                                                      std::string *a_key_id) {
    auto l_sit = s_streams.find(a_stream_id);
    if (l_sit == s_streams.end()) return nullptr;
    *a_key_id = l_sit->second;
    // Looks up by the copied key id, because dropping an expired session also erases the entry
    // l_sit points at.
    zyr_stream_server_session *l_s = zyr_stream_server_session_find_unsafe(*a_key_id, a_now_ms);
    return l_s && l_s->stream_id == a_stream_id && l_s->stream_session ? l_s : nullptr;
}

bool zyr_stream_server_session_add_unsafe(const std::string &a_key_id, zyr_stream_server_session &&a_s,
                                          uint64_t a_now_ms) {
    zyr_stream_server_sessions_expire_unsafe(a_now_ms);
    auto l_old = s_sessions.find(a_key_id);  // a key id drawn twice: the older one goes
    // Erased before the judging, so its place is free again and the emplace below finds no entry
    // of that key.
    if (l_old != s_sessions.end()) s_session_erase(l_old);
    // Each eviction frees a place of the crowd: bounded by the table's size.
    for (size_t l_round = 0; l_round <= ZYR_STREAM_SERVER_SESSIONS_TOTAL + ZYR_STREAM_SERVER_SESSIONS_KEPT; l_round++) {
        uint64_t l_victim = 0;
        const auto l_verdict = s_session_places.judge(a_s.origin, true, &l_victim);
        if (l_verdict == zyr_stream_server_places::PLACE) {
            a_s.used_ms = a_now_ms;
            a_s.place = ++s_session_place_next;
            s_session_places.add(a_s.place, a_s.origin, a_now_ms);
            s_by_place[a_s.place] = a_key_id;
            // The move copies the raw pointers, so after true the caller's a_s still shows what
            // the table now owns and must not be freed.
            s_sessions.emplace(a_key_id, std::move(a_s));
            return true;
        }
        if (l_verdict == zyr_stream_server_places::REFUSE) break;
        auto l_key = s_by_place.find(l_victim);
        auto l_it = l_key == s_by_place.end() ? s_sessions.end() : s_sessions.find(l_key->second);
        // Either way the victim's place is gone, so the next round judges a changed count.
        if (l_it != s_sessions.end()) s_session_erase(l_it);
        else s_session_places.remove(l_victim);
    }
    zyr_stream_server_session_free(a_s);
    return false;
}

void zyr_stream_server_session_touch_unsafe(zyr_stream_server_session *a_s, uint64_t a_now_ms) {
    a_s->used_ms = a_now_ms;
}

void zyr_stream_server_session_stream_unsafe(const std::string &a_key_id, zyr_stream_server_session *a_s) {
    // The stream id must be set in a_s before this call, as it is the index key.
    s_streams[a_s->stream_id] = a_key_id;
    // Its peer opens the stream next: held until then (or its time), whatever newcomers come.
    s_session_places.owe(a_s->place, true);
}

void zyr_stream_server_sessions_expire_unsafe(uint64_t a_now_ms) {
    for (auto it = s_sessions.begin(); it != s_sessions.end();) {
        // Taken first, as the erase invalidates it.
        auto l_next = std::next(it);
        if (s_session_expired(it->second, a_now_ms)) s_session_erase(it);
        it = l_next;
    }
}

void zyr_stream_server_session_erase_unsafe(const std::string &a_key_id) {
    auto it = s_sessions.find(a_key_id);
    if (it != s_sessions.end()) s_session_erase(it);
}

void zyr_stream_server_sessions_take_all_unsafe(std::vector<zyr_stream_server_session> *a_out) {
    // Clearing the table frees nothing the sessions own: the pointers live on in a_out. The place
    // counter isn't reset, so place numbers don't repeat after a stop.
    for (auto &it : s_sessions) a_out->push_back(std::move(it.second));
    s_sessions.clear();
    s_streams.clear();
    s_by_place.clear();
    s_session_places.clear();
}
