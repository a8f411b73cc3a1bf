// The session table (see zyr_stream_session.h).
#include "sdk/net/zyr_stream_session.h"

#include <errno.h>
#include <stdlib.h>

#include <mutex>
#include <unordered_map>

#include "sdk/core/zyr_clock.h"
#include "sdk/core/zyr_log.h"
#include "sdk/core/zyr_rand.h"

// The stream layer's log lines, whichever of its files writes them.
#define LOG_TAG "zyr_stream"

namespace {

// Creates stream sessions, keeps them in one table keyed by id, and frees them. A new session gets
// its id and its table entry under a single hold of the table mutex, so two threads cannot pick
// the same id. Closing unlinks the session under that mutex and frees it after release. Whether a
// session has been opened is guarded by its own mutex instead.
std::mutex s_sessions_mutex;
std::unordered_map<uint32_t, zyr_stream_session_t *> s_sessions;

uint64_t s_now() { return zyr_clock_wall_s(); }

// The session must already be out of the table and its mutex unlocked. The delete callback runs
// first, while the inheritor, acl and key are still there for it to use; a callback that frees one
// of them itself has to null the field, or it is freed twice.
void s_session_free(zyr_stream_session_t *a_session) {
    if (a_session->callback_delete) a_session->callback_delete(a_session, nullptr);
    free(a_session->_inheritor);
    free(a_session->acl);
    if (a_session->key) zyr_enc_key_delete(a_session->key);
    pthread_mutex_destroy(&a_session->mutex);
    free(a_session);
}

zyr_stream_session_t *s_session_new(bool a_bound) {
    // Zeroed memory matters: id 0 marks "no id yet", and null pointers let s_session_free skip
    // what was never set.
    zyr_stream_session_t *l_session = (zyr_stream_session_t *)calloc(1, sizeof(zyr_stream_session_t));
    if (!l_session) {
        log_it(ZYR_LOG_ERROR, "Cannot alocate memory for a new session context, errno=%d", errno);
        return nullptr;
    }
    pthread_mutex_init(&l_session->mutex, nullptr);
    l_session->opened = a_bound ? 1 : 0;  // before it is in the table, where SERVICE packets look
    {
        std::lock_guard<std::mutex> l_lock(s_sessions_mutex);
        // Ids from 1 (0 names no session on the wire) below the modulus: a few random draws,
        // then the first free id from the last draw on; none free, or no random bytes: no session.
        constexpr uint32_t c_ids = ZYR_STREAM_SESSION_ID_MOD - 1;
        uint32_t l_id = 0, l_val = 0;
        bool l_drawn = false;
        for (int l_draw = 0; l_draw < 16 && !l_id; l_draw++) {
            // If the very first draw fails, l_drawn stays false and the scan below is skipped as
            // well, leaving the id 0.
            if (randombytes(&l_val, sizeof(l_val)) != 0) break;
            l_drawn = true;
            // With a modulus of 10, c_ids is 9 and a draw of 20 gives 1 + 20 % 9 = 3; results run
            // from 1 to 9.
            uint32_t l_try = 1 + l_val % c_ids;
            if (!s_sessions.count(l_try)) l_id = l_try;
        }
        // The size test avoids walking the whole range when every id is taken.
        for (uint32_t i = 0; l_drawn && !l_id && i < c_ids && s_sessions.size() < c_ids; i++) {
            uint32_t l_try = 1 + (l_val + i) % c_ids;
            if (!s_sessions.count(l_try)) l_id = l_try;
        }
        if (l_id) {
            l_session->id = l_id;
            s_sessions.emplace(l_id, l_session);
        }
    }
    if (!l_session->id) {
        log_it(ZYR_LOG_ERROR, "No session id is free, or no random bytes for one: no session made");
        // This session never entered the table and owns nothing yet, so it needs no erase and no
        // delete callback.
        pthread_mutex_destroy(&l_session->mutex);
        free(l_session);
        return nullptr;
    }
    l_session->create_empty = true;
    l_session->time_created = s_now();
    log_it(ZYR_LOG_INFO, "Created session context [stm_sess:%p, id:%u, ts:%llu]", (void *)l_session, l_session->id,
           (unsigned long long)l_session->time_created);
    return l_session;
}

}  // namespace

// ---------------------------------------------------------------------------------------------

zyr_stream_session_t *zyr_stream_session_pure_new(void) { return s_session_new(false); }

zyr_stream_session_t *zyr_stream_session_new_bound(void) { return s_session_new(true); }

// The mutex is not recursive: between these two calls use the _unsafe lookup, since the _mt
// functions would lock it again.
void zyr_stream_session_lock(void) { s_sessions_mutex.lock(); }
void zyr_stream_session_unlock(void) { s_sessions_mutex.unlock(); }

zyr_stream_session_t *zyr_stream_session_id_unsafe(uint32_t a_id) {
    auto l_it = s_sessions.find(a_id);
    return l_it == s_sessions.end() ? nullptr : l_it->second;
}

zyr_stream_session_t *zyr_stream_session_id_mt(uint32_t a_id) {
    std::lock_guard<std::mutex> l_lock(s_sessions_mutex);
    return zyr_stream_session_id_unsafe(a_id);
}

// Test and set happen under one lock, so of two threads racing to open a session exactly one gets
// 0 and the other 1. A bound session gives 1 from the first call.
int zyr_stream_session_open(zyr_stream_session_t *a_session) {
    zyr_return_val_if_fail(a_session, -1);
    pthread_mutex_lock(&a_session->mutex);
    int l_rc = a_session->opened ? 1 : 0;
    a_session->opened = 1;
    pthread_mutex_unlock(&a_session->mutex);
    return l_rc;
}

int zyr_stream_session_close_mt(uint32_t a_id) {
    log_it(ZYR_LOG_INFO, "Close session id %u ...", a_id);
    zyr_stream_session_t *l_session = nullptr;
    {
        std::lock_guard<std::mutex> l_lock(s_sessions_mutex);
        auto l_it = s_sessions.find(a_id);
        if (l_it == s_sessions.end()) {
            log_it(ZYR_LOG_WARNING, "Session id %u not found", a_id);
            return -1;
        }
        l_session = l_it->second;
        // Erasing under the lock decides who frees: a second close of the same id finds nothing
        // and returns -1.
        s_sessions.erase(l_it);
    }
    log_it(ZYR_LOG_INFO, "Delete session context [stm_sess:%p, id:%u, ts:%llu]", (void *)l_session, l_session->id,
           (unsigned long long)l_session->time_created);
    // Freed outside the lock, so the delete callback can use the table without deadlocking.
    s_session_free(l_session);
    return 0;
}

void zyr_stream_session_close_own(zyr_stream_session_t *a_session) {
    {
        std::lock_guard<std::mutex> l_lock(s_sessions_mutex);
        auto l_it = s_sessions.find(a_session->id);
        // If id 7 in the table is a different session, that entry stays and only a_session is
        // freed.
        if (l_it != s_sessions.end() && l_it->second == a_session) s_sessions.erase(l_it);
    }
    log_it(ZYR_LOG_INFO, "Delete session context [stm_sess:%p, id:%u, ts:%llu]", (void *)a_session, a_session->id,
           (unsigned long long)a_session->time_created);
    s_session_free(a_session);
}
