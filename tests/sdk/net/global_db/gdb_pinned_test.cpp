// Pinned records: copies, the check timer's period, restoring vanished sources and keeping
// deleted ones deleted.
#include <gtest/gtest.h>

#include "sdk/net/global_db/gdb_test_support.h"

using gdb_test::GdbFixture;

namespace {

std::string value_of(const char *g, const char *k) {
    size_t len = 0;
    uint8_t *v = zyr_global_db_get_sync(g, k, &len, nullptr, nullptr);
    std::string s = v ? std::string((char *)v, len) : "<none>";
    free(v);
    return s;
}

TEST_F(GdbFixture, PinKeepsACopyAndUnpinDropsIt) {
    ASSERT_NE(add_cluster("mynet.*", 0), nullptr);
    ASSERT_NE(add_cluster("local.*", 0), nullptr);
    EXPECT_EQ(zyr_global_db_pin_sync(m_dbi, "mynet.orders", "nope", true), -1);
    ASSERT_EQ(zyr_global_db_set_sync("mynet.orders", "o1", "data", 4, false), 0);
    ASSERT_EQ(zyr_global_db_pin_sync(m_dbi, "mynet.orders", "o1", true), 0);
    EXPECT_EQ(value_of("local.mynet.orders.pinned", "o1"), "data");
    bool pinned = false;
    free(zyr_global_db_get_sync("mynet.orders", "o1", nullptr, &pinned, nullptr));
    EXPECT_TRUE(pinned);
    ASSERT_EQ(zyr_global_db_pin_sync(m_dbi, "mynet.orders", "o1", false), 0);
    EXPECT_FALSE(zyr_global_db_driver_is("local.mynet.orders.pinned", "o1"));
}

TEST_F(GdbFixture, TimerFollowsTheSmallestTtl) {
    ASSERT_NE(add_cluster("local.*", 0), nullptr);
    ASSERT_NE(add_cluster("long.*", 3 * 86400), nullptr);
    ASSERT_NE(add_cluster("short.*", 600), nullptr);
    ASSERT_EQ(zyr_global_db_set_sync("long.g", "k", "v", 1, true), 0);
    EXPECT_EQ(zyr_global_db_pinned_minimal_ttl(), 3ULL * 86400 * 1000000000ULL);
    EXPECT_EQ(zyr_global_db_pinned_timer_period_ms(), 3ULL * 86400 * 1000 / 2);
    ASSERT_EQ(zyr_global_db_set_sync("short.g", "k", "v", 1, true), 0);
    EXPECT_EQ(zyr_global_db_pinned_timer_period_ms(), 300000u);
}

TEST_F(GdbFixture, CheckRestoresVanishedSourceAndKeepsDeletionDeleted) {
    ASSERT_NE(add_cluster("local.*", 0), nullptr);
    // The minimal TTL is one hour, so a 10-second TTL makes every copy due at once.
    ASSERT_NE(add_cluster("s.*", 10), nullptr);
    zyr_global_db_pinned_reset();
    ASSERT_EQ(zyr_global_db_set_sync("s.g", "gone", "keep-me", 7, true), 0);
    ASSERT_EQ(zyr_global_db_set_sync("s.g", "deleted", "bye", 3, true), 0);
    zyr_global_db_pinned_reset();  // back to the one-hour minimal TTL with no timer
    // The source of "gone" vanishes from storage; "deleted" is deleted by hand.
    zyr_store_obj_t erase = {};
    erase.group = (char *)"s.g";
    erase.key = (char *)"gone";
    erase.timestamp = 1;
    ASSERT_EQ(zyr_global_db_driver_delete(&erase, 1), 0);
    ASSERT_EQ(zyr_global_db_del_sync("s.g", "deleted"), 0);

    zyr_global_db_pinned_check();
    EXPECT_EQ(value_of("s.g", "gone"), "keep-me");
    EXPECT_EQ(value_of("s.g", "deleted"), "<none>");
    EXPECT_FALSE(zyr_global_db_driver_is("local.s.g.pinned", "deleted"));
    zyr_global_db_pinned_check();  // a second pass changes nothing and ends
    EXPECT_EQ(value_of("s.g", "deleted"), "<none>");
}

TEST_F(GdbFixture, ZeroTtlCopyIsSkippedByTheCheck) {
    ASSERT_NE(add_cluster("local.*", 0), nullptr);
    ASSERT_NE(add_cluster("z.*", 0), nullptr);
    ASSERT_EQ(zyr_global_db_set_sync("z.g", "k", "v", 1, true), 0);
    EXPECT_EQ(value_of("local.z.g.pinned", "k"), "v");
    g_zyr_global_db_debug_more = 1;
    zyr_global_db_pinned_check();
    g_zyr_global_db_debug_more = 0;
    EXPECT_TRUE(m_log.has("Pinned object with 0 ttl z.g"));
}

}  // namespace
