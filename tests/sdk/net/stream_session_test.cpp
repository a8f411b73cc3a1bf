// The session table (sdk/net/zyr_stream_session.h), driven through its functions without a
// stream: ids, opening, and what closing takes out of the table and frees. How a stream takes a
// session with a SERVICE packet and frees its own is in stream_test.cpp.
#include <gtest/gtest.h>

#include <pthread.h>
#include <stdlib.h>

#include <set>
#include <vector>

#include "sdk/net/net_test_support.h"
#include "sdk/net/zyr_stream.h"
#include "sdk/net/zyr_stream_session.h"
#include "tests/support/zyr_test_clock.h"

namespace {

int g_deleted = 0;
void s_count_delete(zyr_stream_session_t *, void *) { g_deleted++; }

// A session that owns a key and an inheritor and counts its deletion.
void s_own_things(zyr_stream_session_t *a_session) {
    a_session->key = net_test::test_key();
    a_session->_inheritor = malloc(32);
    a_session->callback_delete = s_count_delete;
}

// Many sessions at once: each id is below the modulus and unique in the table, each session is
// found by its id until it is closed, once.
TEST(StreamSessionTableTest, IdsAreBelowTheModulusAndUniqueInTheTable) {
    std::vector<zyr_stream_session_t *> l_sessions;
    std::set<uint32_t> l_ids;
    for (int i = 0; i < 400; i++) {
        zyr_stream_session_t *s = zyr_stream_session_pure_new();
        ASSERT_NE(s, nullptr);
        EXPECT_LT(s->id, ZYR_STREAM_SESSION_ID_MOD);
        EXPECT_NE(s->id, 0u) << "0 names no session";
        EXPECT_TRUE(l_ids.insert(s->id).second) << "id " << s->id << " given twice";
        l_sessions.push_back(s);
    }
    for (zyr_stream_session_t *s : l_sessions) EXPECT_EQ(zyr_stream_session_id_mt(s->id), s);
    for (zyr_stream_session_t *s : l_sessions) {
        const uint32_t l_id = s->id;
        EXPECT_EQ(zyr_stream_session_close_mt(l_id), 0);
        EXPECT_EQ(zyr_stream_session_id_mt(l_id), nullptr);
        EXPECT_EQ(zyr_stream_session_close_mt(l_id), -1);
    }
    EXPECT_EQ(zyr_stream_session_close_mt(40000), -1);
}

// The ids run out: the table gives every id from 1 once, then no session (rather than drawing
// for ever under its lock); an id closed is the one a new session gets.
TEST(StreamSessionTableTest, WhenNoIdIsFreeNoSessionIsMadeUntilOneIsClosed) {
    std::vector<zyr_stream_session_t *> l_sessions;
    std::set<uint32_t> l_ids;
    zyr_stream_session_t *s = nullptr;
    for (uint32_t i = 0; i < ZYR_STREAM_SESSION_ID_MOD && (s = zyr_stream_session_pure_new()); i++) {
        ASSERT_NE(s->id, 0u);
        ASSERT_TRUE(l_ids.insert(s->id).second) << "id " << s->id << " given twice";
        l_sessions.push_back(s);
    }
    EXPECT_EQ(s, nullptr) << "more sessions than ids";
    ASSERT_FALSE(l_sessions.empty());
    const uint32_t l_freed = l_sessions[l_sessions.size() / 2]->id;
    EXPECT_EQ(zyr_stream_session_close_mt(l_freed), 0);
    zyr_stream_session_t *l_again = zyr_stream_session_new_bound();
    ASSERT_NE(l_again, nullptr);
    EXPECT_EQ(l_again->id, l_freed);
    EXPECT_EQ(zyr_stream_session_new_bound(), nullptr);
    l_sessions[l_sessions.size() / 2] = l_again;
    for (zyr_stream_session_t *l_s : l_sessions) EXPECT_EQ(zyr_stream_session_close_mt(l_s->id), 0);
}

// A free session opens once (a SERVICE packet takes it); a bound one is open from the start, so
// no SERVICE packet can take it. The stamp is the clock's wall reading.
TEST(StreamSessionTableTest, AFreeSessionOpensOnceABoundOneIsOpenFromTheStart) {
    zyr_test::stepped_clock l_clock(1700000000ull * 1000000000ull);
    zyr_stream_session_t *l_free = zyr_stream_session_pure_new();
    zyr_stream_session_t *l_bound = zyr_stream_session_new_bound();
    ASSERT_TRUE(l_free && l_bound);
    EXPECT_EQ(l_free->time_created, 1700000000u);
    EXPECT_EQ(zyr_stream_session_open(l_free), 0);
    EXPECT_EQ(zyr_stream_session_open(l_free), 1);
    EXPECT_EQ(zyr_stream_session_open(l_bound), 1);
    EXPECT_EQ(zyr_stream_session_open(nullptr), -1);
    {
        zyr_stream_session_table_lock l_lock;
        EXPECT_EQ(zyr_stream_session_id_unsafe(l_bound->id), l_bound);
    }
    EXPECT_EQ(zyr_stream_session_close_mt(l_free->id), 0);
    EXPECT_EQ(zyr_stream_session_close_mt(l_bound->id), 0);
}

// Closing by id and closing a stream's own session both take it out of the table and free what
// it owns, its delete callback called once. A stream's own session that only shares the id of a
// session of the table (a client's session numbered by its server) leaves that one in the table.
TEST(StreamSessionTableTest, ClosingTakesOnlyThatSessionOutAndFreesWhatItOwns) {
    g_deleted = 0;
    zyr_stream_session_t *l_by_id = zyr_stream_session_pure_new();
    s_own_things(l_by_id);
    EXPECT_EQ(zyr_stream_session_close_mt(l_by_id->id), 0);
    EXPECT_EQ(g_deleted, 1);

    zyr_stream_session_t *l_kept = zyr_stream_session_pure_new();
    const uint32_t l_kept_id = l_kept->id;
    auto *l_alien = (zyr_stream_session_t *)calloc(1, sizeof(zyr_stream_session_t));
    pthread_mutex_init(&l_alien->mutex, nullptr);
    l_alien->id = l_kept_id;
    s_own_things(l_alien);
    zyr_stream_session_close_own(l_alien);
    EXPECT_EQ(g_deleted, 2);
    EXPECT_EQ(zyr_stream_session_id_mt(l_kept_id), l_kept) << "the table's session of that id stays";

    s_own_things(l_kept);
    zyr_stream_session_close_own(l_kept);
    EXPECT_EQ(g_deleted, 3);
    EXPECT_EQ(zyr_stream_session_id_mt(l_kept_id), nullptr);
    EXPECT_EQ(zyr_stream_session_close_mt(l_kept_id), -1);
}

}  // namespace
