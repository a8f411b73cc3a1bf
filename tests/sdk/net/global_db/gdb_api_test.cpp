// Global database API over the in-memory driver: the no-instance answers, the apply rules,
// cluster time limits and roles, batches, paged reads and the repaired failure paths.
#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>

#include "sdk/io/zyr_events.h"
#include "sdk/net/global_db/gdb_test_support.h"
#include "tests/support/zyr_test_time.h"

using gdb_test::GdbFixture;
using gdb_test::now_ns;

namespace {

// With the default instance cleared, calls that return a code answer -6, calls that return a
// pointer answer null and the deletion stamp reads 0. A caller must therefore look at the return
// value, because no callback comes to report the refusal.
TEST(GdbNoInstance, EveryCallAnswersItsSanityError) {
    net_test::LogCapture log;
    zyr_global_db_instance_set_default(nullptr);
    int called = 0;
    auto vcb = [](zyr_global_db_instance_t *, int, const char *, const char *, const void *, size_t, uint64_t, bool,
                  void *a) { ++*(int *)a; };
    EXPECT_EQ(zyr_global_db_get("g", "k", vcb, &called), -6);
    EXPECT_EQ(zyr_global_db_get_raw("g", "k", nullptr, nullptr), -6);
    EXPECT_EQ(zyr_global_db_get_all("g", 0, nullptr, nullptr), -6);
    EXPECT_EQ(zyr_global_db_set("g", "k", "v", 1, false, vcb, &called), -6);
    EXPECT_EQ(zyr_global_db_pin("g", "k", vcb, &called), -6);
    EXPECT_EQ(zyr_global_db_flush(vcb, &called), -6);
    EXPECT_EQ(zyr_global_db_erase_table("g", vcb, &called), -6);
    // The asynchronous table erase has just been refused, and the log names
    // zyr_global_db_del_ex(), the function whose sanity check reports it.
    EXPECT_TRUE(log.has("zyr_global_db_del_ex():"));
    EXPECT_EQ(zyr_global_db_set_sync("g", "k", "v", 1, false), -6);
    EXPECT_EQ(zyr_global_db_del_sync("g", "k"), -6);
    EXPECT_EQ(zyr_global_db_erase_table_sync("g"), -6);
    EXPECT_EQ(zyr_global_db_get_sync("g", "k", nullptr, nullptr, nullptr), nullptr);
    EXPECT_EQ(zyr_global_db_get_del_ts_sync("g", "k"), 0u);
    // Starting from 7 shows that the call itself writes the zero. The non-raw
    // zyr_global_db_get_all_sync() behaves differently for a missing group and leaves the count
    // alone, as WriteReadDeleteRoundTrip checks.
    size_t count = 7;
    EXPECT_EQ(zyr_global_db_get_all_raw_sync("g", &count), nullptr);  // no driver registered: empty
    EXPECT_EQ(count, 0u);
    EXPECT_TRUE(log.has("zyr_global_db_get():"));
    EXPECT_TRUE(log.has("zyr_global_db_set_sync():"));
    EXPECT_TRUE(log.has("zyr_global_db_del_sync():"));
    EXPECT_TRUE(log.has("Sanity check error"));
    // The counter was handed to the callbacks of get, set, pin, flush and erase, so zero means
    // that a refused call does not also answer through its callback.
    EXPECT_EQ(called, 0);
}

// A record of the group and key made at ts, signed by the key; its group and key (strdup) and
// signature are the caller's to free.
zyr_store_obj_t signed_obj(const char *a_group, const char *a_key, uint64_t a_ts, zyr_enc_key_t *a_sign_key) {
    // Group, key and stamp are filled in before signing, because the signature and the checksum
    // are made from the record as it stands. Changing a field afterwards calls for a new
    // signature, as LocalWriteOlderThanStoredIsRestamped does after moving the stamp. The value
    // stays empty.
    zyr_store_obj_t o = {};
    o.group = strdup(a_group);
    o.key = strdup(a_key);
    o.timestamp = a_ts;
    o.sign = zyr_store_obj_sign(&o, a_sign_key, &o.crc);
    return o;
}

// The table pins down how loose the match is. A mask without a star works as a prefix ("abc" takes
// "abcdef"), a group that ends before the mask does still matches ("loc" against "local.*"), and
// text left over after the mask is accepted ("a.pinned.x" against "*pinned"). Text after a star
// must be found, so "x.*.z" refuses "x.y.q".
TEST(GdbMask, Matching) {
    struct {
        const char *group, *mask;
        bool match;
    } cases[] = {
        {"local.general", "local.*", true}, {"abcdef", "abc", true},      {"loc", "local.*", true},
        {"a.pinned.x", "*pinned", true},    {"mynet.orders", "local.*", false}, {"abc", "abd*", false},
        {"x.y.z", "x.*.z", true},          {"x.y.q", "x.*.z", false},
    };
    for (auto &c : cases) EXPECT_EQ(zyr_global_db_group_match_mask(c.group, c.mask), c.match) << c.group << " " << c.mask;
    // An empty group is refused, although a group shorter than its mask, such as "loc", is
    // accepted above.
    EXPECT_FALSE(zyr_global_db_group_match_mask("", "a*"));
}

TEST_F(GdbFixture, WriteReadDeleteRoundTrip) {
    ASSERT_NE(add_cluster("test.*", 0), nullptr);
    EXPECT_EQ(zyr_global_db_set_sync("test.a", "k", "hello", 5, false), 0);
    size_t len = 0;
    uint64_t ts = 0;
    uint8_t *v = zyr_global_db_get_sync("test.a", "k", &len, nullptr, &ts);
    ASSERT_NE(v, nullptr);
    // The value was stored as 5 bytes without its terminator, so the string is built from pointer
    // and length.
    EXPECT_EQ(std::string((char *)v, len), "hello");
    free(v);
    // The raw read returns the whole record. The caller of zyr_global_db_set_sync() gave no
    // signature, so finding one here, with a checksum that verifies, shows that the write path
    // signs the record itself.
    zyr_store_obj_t *raw = zyr_global_db_get_raw_sync("test.a", "k");
    ASSERT_NE(raw, nullptr);
    EXPECT_NE(raw->sign, nullptr);
    EXPECT_TRUE(zyr_global_db_pkt_check_sign_crc(raw));
    zyr_store_obj_free(raw, 1);

    EXPECT_EQ(zyr_global_db_del_sync("test.a", "k"), 0);
    EXPECT_EQ(zyr_global_db_get_sync("test.a", "k", nullptr, nullptr, nullptr), nullptr);
    // The deletion leaves a stamp behind, and it must be later than that of the write it removes;
    // otherwise the order of the two could not be told from their stamps.
    EXPECT_GT(zyr_global_db_get_del_ts_sync("test.a", "k"), ts);
    // An older write of a deleted key is moved just past the deletion and applied.
    EXPECT_EQ(zyr_global_db_erase_table_sync("test.a"), 0);
    EXPECT_EQ(zyr_global_db_get_raw_sync("test.a", "k"), nullptr);
    // The one cluster here covers "test.*", so no mask takes this group and the write is refused
    // with -11 rather than stored without a cluster.
    EXPECT_EQ(zyr_global_db_set_sync("nomatch", "k", "v", 1, false), -11);
    // All of a group: none (no such group) leaves the count as it was; records give their count.
    size_t count = 7;
    EXPECT_EQ(zyr_global_db_get_all_sync("test.none", &count), nullptr);
    EXPECT_EQ(count, 7u);
    EXPECT_EQ(zyr_global_db_set_sync("test.b", "k", "v", 1, false), 0);
    zyr_global_db_obj_t *all = zyr_global_db_get_all_sync("test.b", &count);
    ASSERT_NE(all, nullptr);
    EXPECT_EQ(count, 1u);
    // The array is released with the count returned beside it, so the two have to be kept
    // together.
    zyr_global_db_objs_delete(all, count);
}

// The order of the applies matters: "ok" has to be stored before its repetition can count as a
// duplicate and before "older" can lose to it. The refused "future" and "stale" use the same key,
// and had either been stored, "ok" would not be judged against an empty slot.
TEST_F(GdbFixture, ApplyRules) {
    ASSERT_NE(add_cluster("test.*", 3600), nullptr);
    ASSERT_NE(add_cluster("guest.*", 0, ZYR_GDB_ROLE_GUEST), nullptr);
    auto make = signed_obj;
    uint64_t now = now_ns();
    // Stamps are in nanoseconds and the cluster's time to live is in seconds. This record lies 60
    // s ahead of the clock; the next is 7200 s old against a limit of 3600 s. Both get -13, so
    // that code covers a stamp out of range on either side.
    zyr_store_obj_t future = make("test.a", "k", now + 60ULL * 1000000000ULL, m_key);
    zyr_store_obj_t stale = make("test.a", "k", now - 7200ULL * 1000000000ULL, m_key);
    zyr_store_obj_t ok = make("test.a", "k", now - 1000, m_key);
    // Just 1000 ns older than "ok" and well inside the time limit, so its refusal can come only
    // from the comparison with the stored record.
    zyr_store_obj_t older = make("test.a", "k", now - 2000, m_key);
    zyr_store_obj_t guest = make("guest.a", "k", now - 1000, m_key);
    // No stamp, signature or checksum is set. Group and key are still allocated, so that the
    // common cleanup loop can free them.
    zyr_store_obj_t blank = {};
    blank.group = strdup("test.a");
    blank.key = strdup("blank");
    EXPECT_EQ(zyr_global_db_set_raw_one(m_dbi, &future), -13);
    EXPECT_EQ(zyr_global_db_set_raw_one(m_dbi, &stale), -13);
    EXPECT_EQ(zyr_global_db_set_raw_one(m_dbi, &ok), 0);
    EXPECT_EQ(zyr_global_db_set_raw_one(m_dbi, &ok), -12);     // same hash
    EXPECT_EQ(zyr_global_db_set_raw_one(m_dbi, &older), -18);  // received, older than stored
    // The record is properly signed and recent; -14 comes from the GUEST role that the cluster
    // gives to signers who are not members.
    EXPECT_EQ(zyr_global_db_set_raw_one(m_dbi, &guest), -14);
    EXPECT_EQ(zyr_global_db_driver_apply(&blank, 1), 0);       // skipped by the driver...
    EXPECT_FALSE(zyr_global_db_driver_is("test.a", "blank"));  // ...never written
    EXPECT_TRUE(m_log.has("is blank!"));
    // The records live on the stack, so their members are freed one by one. The blank one has a
    // null signature, which free() accepts.
    for (zyr_store_obj_t *o : {&future, &stale, &ok, &older, &guest, &blank}) {
        free(o->group), free(o->key), free(o->sign);
    }
}

// Two writes of one key, the second stamped 5000 ns earlier. ApplyRules shows a received record in
// that position refused with -18; the flag for a new local record makes the apply move the stamp
// forward instead. With T stored and T - 5000 offered, the result is stored at T + 1.
TEST_F(GdbFixture, LocalWriteOlderThanStoredIsRestamped) {
    ASSERT_NE(add_cluster("test.*", 0), nullptr);
    zyr_store_obj_t o = {};
    // Group and key point to string literals, so this record must not be handed to
    // zyr_store_obj_free(); the signature is the one part released here.
    o.group = (char *)"test.a";
    o.key = (char *)"k";
    o.timestamp = now_ns() - 1000;
    o.sign = zyr_store_obj_sign(&o, m_key, &o.crc);
    ASSERT_EQ(zyr_global_db_set_raw_one(m_dbi, &o), 0);
    o.timestamp -= 5000;
    // This flag is what separates a local write from a received one. It is set before the second
    // signature is made.
    o.flags = ZYR_GLOBAL_DB_RECORD_NEW;
    free(o.sign);
    o.sign = zyr_store_obj_sign(&o, m_key, &o.crc);
    // The stamp was lowered by 5000 above, so adding it back gives the stamp of the record now in
    // the store. It is computed before the apply, which may change the record passed in.
    uint64_t stored_ts = o.timestamp + 5000;
    EXPECT_EQ(zyr_global_db_set_raw_one(m_dbi, &o), 0);
    zyr_store_obj_t *raw = zyr_global_db_get_raw_sync("test.a", "k");
    ASSERT_NE(raw, nullptr);
    EXPECT_EQ(raw->timestamp, stored_ts + 1);
    // The stored stamp is no longer the one signed above, so the check passes only if the apply
    // signed the record again after moving the stamp.
    EXPECT_TRUE(zyr_global_db_pkt_check_sign_crc(raw));
    zyr_store_obj_free(raw, 1);
    free(o.sign);
}

// Both signers are members with the same USER role, so role alone cannot tell them apart: what
// decides is whose signature the stored record carries. The code is -16 for another member's
// record and -14 for a signer with no right to write at all.
TEST_F(GdbFixture, UserMayOverwriteOnlyOwnRecords) {
    zyr_global_db_cluster_t *c = add_cluster("users.*", 0, ZYR_GDB_ROLE_NOBODY, true);
    ASSERT_NE(c, nullptr);
    zyr_enc_key_t *other = gdb_test::sign_key("another-user");
    // Signs a throwaway record just to read the signer's address out of the signature. The address
    // is taken before the signature is freed, and the null last argument means that no checksum is
    // wanted.
    auto addr_of = [](zyr_enc_key_t *k) {
        zyr_store_obj_t probe = {};
        probe.group = (char *)"x";
        probe.key = (char *)"y";
        probe.timestamp = 1;
        zyr_sign_t *s = zyr_store_obj_sign(&probe, k, nullptr);
        zyr_stream_node_addr_t a = zyr_stream_node_addr_from_sign(s);
        free(s);
        return a;
    };
    zyr_stream_node_addr_t me = addr_of(m_key), them = addr_of(other);
    // Non-members are NOBODY in this cluster, so without these two entries the writes below would
    // fail on the role before ownership is ever looked at.
    ASSERT_NE(zyr_cluster_member_add(c->role_cluster, &me, ZYR_GDB_ROLE_USER, nullptr), nullptr);
    ASSERT_NE(zyr_cluster_member_add(c->role_cluster, &them, ZYR_GDB_ROLE_USER, nullptr), nullptr);

    EXPECT_EQ(zyr_global_db_set_sync("users.a", "k", "mine", 4, false), 0);
    EXPECT_EQ(zyr_global_db_set_sync("users.a", "k", "mine2", 5, false), 0);  // own record

    zyr_store_obj_t o = {};
    o.group = (char *)"users.a";
    o.key = (char *)"k";
    // A current stamp makes this record newer than the stored one, so its refusal cannot be put
    // down to age.
    o.timestamp = now_ns();
    o.sign = zyr_store_obj_sign(&o, other, &o.crc);
    EXPECT_EQ(zyr_global_db_set_raw_one(m_dbi, &o), -16);
    size_t len = 0;
    uint8_t *v = zyr_global_db_get_sync("users.a", "k", &len, nullptr, nullptr);
    // The refused write must leave the value of the second own write in place.
    EXPECT_EQ(std::string((char *)v, len), "mine2");
    free(v);
    free(o.sign);
    // Unsigned records take the non-member role, NOBODY here.
    zyr_store_obj_t u = {};
    u.group = (char *)"users.a";
    u.key = (char *)"u";
    u.timestamp = now_ns();
    // With a null key the call is made for the checksum alone. Its result is dropped and u.sign
    // stays null, which is what makes the record unsigned.
    zyr_store_obj_sign(&u, nullptr, &u.crc);
    EXPECT_EQ(zyr_global_db_set_raw_one(m_dbi, &u), -14);
    zyr_enc_key_delete(other);
}

// A cluster whose records are each node's own: a writer below ROOT writes only the record whose
// key is its own node address; a ROOT member writes any; an unsigned record none.
TEST_F(GdbFixture, KeyIsSignerLeavesEachNodeItsOwnRecord) {
    // USER is the role of signers who are not members, and the plain user below is never added.
    // Its refusals therefore come from the rule on keys, not from a missing right to write.
    zyr_global_db_cluster_t *c = add_cluster("nodes.*", 0, ZYR_GDB_ROLE_USER, true);
    ASSERT_NE(c, nullptr);
    c->key_is_signer = true;
    zyr_enc_key_t *user = gdb_test::sign_key("a-node"), *root = gdb_test::sign_key("an-authorised-node");
    // The address depends on the key and not on the data signed, so signing an empty string is
    // enough to get it.
    auto addr_of = [](zyr_enc_key_t *k) {
        zyr_sign_t *s = zyr_sign_create(k, "", 0);
        zyr_stream_node_addr_t a = zyr_stream_node_addr_from_sign(s);
        free(s);
        return a;
    };
    const zyr_stream_node_addr_t root_addr = addr_of(root);
    ASSERT_NE(zyr_cluster_member_add(c->role_cluster, &root_addr, ZYR_GDB_ROLE_ROOT, nullptr), nullptr);
    const std::string own = zyr_stream_node_addr_to_str_static_(addr_of(user)).s;
    // The rows need two distinct signers. Were the addresses equal, the user would itself be the
    // ROOT member and the refusals expected of it would not hold.
    ASSERT_NE(own, std::string(zyr_stream_node_addr_to_str_static_(root_addr).s));
    // Keys are compared with regard to case, so the lower-case form of the address counts as
    // another key. An address made of digits alone has no different lower-case form; the row for
    // it then expects 0 instead of -14.
    std::string lower = own;
    for (char &ch : lower)
        ch = (char)tolower((unsigned char)ch);
    const struct {
        const char *what;
        zyr_enc_key_t *signer;
        std::string key;
        int rc;
    } rows[] = {
        {"its own address", user, own, 0},
        {"another address", user, "0BAD::0000::0000::0001", -14},
        {"the address in lower case", user, lower, lower == own ? 0 : -14},
        {"an authorised node, another address", root, "0BAD::0000::0000::0002", 0},
        {"unsigned", nullptr, own, -14},
    };
    for (const auto &r : rows) {
        SCOPED_TRACE(r.what);
        zyr_store_obj_t o = {};
        o.group = (char *)"nodes.list";
        o.key = (char *)r.key.c_str();
        o.value = (uint8_t *)"v";
        o.value_len = 1;
        // A new stamp for each row keeps the time rules out of the result: a row that repeats the
        // user's own address is newer than the record the first row stored.
        o.timestamp = now_ns();
        // The signer is null in the last row, which leaves the signature null; the free() below
        // accepts that.
        o.sign = zyr_store_obj_sign(&o, r.signer, &o.crc);
        EXPECT_EQ(zyr_global_db_set_raw_one(m_dbi, &o), r.rc);
        free(o.sign);
    }
    zyr_enc_key_delete(user);
    zyr_enc_key_delete(root);
}

// The instance limit caps the time to live of its clusters. With a limit of 86400, a cluster
// asking for 0 gets 86400, one asking for 3600 keeps it, and one asking for 259200 is cut to
// 86400.
TEST_F(GdbFixture, ClusterTtlLimitAndOrder) {
    // Set before any cluster is added, because the value in the cluster returned by the add is
    // already the limited one.
    m_dbi->ttl_limit = 86400;
    struct {
        const char *mask;
        uint64_t ttl, expect;
    } cases[] = {{"t0.*", 0, 86400}, {"t1.*", 3600, 3600}, {"t2.*", 259200, 86400}};
    for (auto &c : cases) {
        zyr_global_db_cluster_t *cl = add_cluster(c.mask, c.ttl);
        ASSERT_NE(cl, nullptr);
        EXPECT_EQ(cl->ttl, c.expect) << c.mask;
    }
    EXPECT_EQ(add_cluster("t1.*", 10), nullptr);  // the same mask twice
    // Group "a.b.c" fits both masks, and the cluster added first is chosen, not the one with the
    // narrower mask. Adding a wide mask early therefore hides a later, more specific one for the
    // groups they share.
    zyr_global_db_cluster_t *a = add_cluster("a.*", 0), *ab = add_cluster("a.b.*", 0);
    EXPECT_EQ(zyr_global_db_cluster_by_group(m_dbi, "a.b.c"), a);
    EXPECT_NE(ab, nullptr);
}

// The same record is offered from different senders. The answer depends on the sender's membership
// in the links cluster as well as on the record's own checksum and signature.
TEST_F(GdbFixture, ReceivedRecordChecks) {
    zyr_guuid_t id = {7, 7};
    zyr_global_db_cluster_t *c = zyr_global_db_cluster_add(m_dbi, "recv-net", id, "recv.*", 0, false,
                                                           ZYR_GDB_ROLE_ROOT, ZYR_CLUSTER_TYPE_EMBEDDED);
    ASSERT_NE(c, nullptr);
    c->links_cluster->status = 1;
    zyr_store_obj_t o = {};
    o.group = (char *)"recv.a";
    o.key = (char *)"k";
    o.timestamp = now_ns();
    o.sign = zyr_store_obj_sign(&o, m_key, &o.crc);
    zyr_stream_node_addr_t peer = {0x1111222233334444ULL}, stranger = {0x5555}, zero = {0};
    // The peer is added to the links cluster, not the role cluster: the first says who may pass
    // records on, the second what their signers may do.
    zyr_cluster_member_add(c->links_cluster, &peer, 0, nullptr);
    EXPECT_TRUE(zyr_global_db_ch_check_store_obj(&o, peer));
    EXPECT_FALSE(zyr_global_db_ch_check_store_obj(&o, stranger));  // valid signature, not a member
    EXPECT_FALSE(zyr_global_db_ch_check_store_obj(&o, zero));      // an unknown sender is refused
    // Flips one bit of the checksum and leaves signature and sender alone, so the refusal rests on
    // the checksum.
    o.crc ^= 1;
    EXPECT_FALSE(zyr_global_db_ch_check_store_obj(&o, peer));
    free(o.sign);
    // The pointer is taken while the cluster still exists. Deleting the database cluster hands its
    // links cluster back to the caller, who has to delete it separately.
    zyr_cluster_t *links = c->links_cluster;
    zyr_global_db_cluster_delete(c);
    zyr_cluster_delete(links);
}

// A driver whose writes stop until released: a write is held inside the apply.
struct held_apply {
    // The driver callback is a plain function pointer with no argument for context, so the state
    // it shares with the test has to be static.
    static inline std::mutex mtx;
    static inline std::condition_variable cv;
    static inline bool entered = false, released = false;
    // The real write function, which must be set before a driver using apply() is registered.
    static inline int (*inner)(zyr_store_obj_t *) = nullptr;
    static int apply(zyr_store_obj_t *a_obj) {
        {
            // One condition variable serves both directions: it tells the test that the write has
            // arrived, then wakes the write when the test releases it. The predicate covers a
            // spurious wake-up and a release that came first. The lock ends with this block, so
            // the real write runs without the mutex.
            std::unique_lock l(mtx);
            entered = true;
            cv.notify_all();
            cv.wait(l, [] { return released; });
        }
        return inner(a_obj);
    }
};

// A write keeps its cluster through the driver, the broadcast and the notifiers: deleting the
// cluster on another thread (a network going away) waits until the write is done with it.
TEST_F(GdbFixture, ClusterDeleteWaitsForAWriteInFlight) {
    zyr_global_db_cluster_t *c = add_cluster("held.*", 0);
    ASSERT_NE(c, nullptr);
    // An empty notifier is enough to take the held write through the notifier stage as well, where
    // the cluster is still needed.
    ASSERT_EQ(zyr_global_db_cluster_add_notify(c, [](zyr_store_obj_t *, void *) {}, nullptr), 0);
    // Static state outlives the test, so it is reset here; a leftover "released" would let the
    // write pass without stopping.
    held_apply::entered = held_apply::released = false;
    held_apply::inner = m_drv.apply_store_obj;
    zyr_global_db_driver_callbacks_t drv = m_drv;
    drv.apply_store_obj = held_apply::apply;
    zyr_global_db_driver_register("memory", &drv);
    // -100 is a value the write is not expected to give. The writer thread sets the result, and it
    // is read only after that thread has been joined.
    int rc = -100;
    std::thread writer([&] { rc = zyr_global_db_set_sync("held.a", "k", "v", 1, false); });
    {
        // The deleter may start only once the write is inside the driver. If the delete ran first,
        // the write would find no cluster and there would be nothing to wait for.
        std::unique_lock l(held_apply::mtx);
        ASSERT_TRUE(held_apply::cv.wait_for(l, zyr_test::scaled(std::chrono::seconds(5)),
                                            [] { return held_apply::entered; }));
    }
    std::atomic<bool> deleted{false};
    std::thread deleter([&] {
        zyr_global_db_cluster_delete(c);
        deleted = true;
    });
    // A wait that is meant to run out: a passing test spends the full 200 ms here, during which
    // the delete must not return. The flag is atomic because two threads use it.
    EXPECT_FALSE(zyr_test::wait_until([&] { return deleted.load(); }, std::chrono::milliseconds(200),
                                      std::chrono::milliseconds(2)))
        << "the cluster was freed under a write still using it";
    {
        // Changed under the mutex, so the waiting write cannot test the predicate, miss the change
        // and then sleep through the notification.
        std::lock_guard l(held_apply::mtx);
        held_apply::released = true;
    }
    held_apply::cv.notify_all();
    writer.join();
    deleter.join();
    // The write succeeds although a delete of its cluster was already pending, and the cluster is
    // gone from the list once both threads have ended.
    EXPECT_EQ(rc, 0);
    EXPECT_TRUE(deleted);
    EXPECT_EQ(zyr_global_db_cluster_by_group(m_dbi, "held.a"), nullptr);
    zyr_global_db_driver_register("memory", &m_drv);
}

// A links cluster made by one database cluster and shared by another passes to the sharer when
// its maker goes, and comes back to the caller with the last of them. Two networks going away
// on two threads at once: exactly one delete hands the links cluster back, once.
TEST_F(GdbFixture, ClusterDeleteHandsTheLinksClusterToItsSharer) {
    // Both clusters carry the same network name but different ids and masks. The second add is
    // given the links cluster that the first one made.
    auto add = [&](const char *a_mask, uint64_t a_n) {
        return zyr_global_db_cluster_add(m_dbi, "handover", {0x68616e64ULL, a_n}, a_mask, 0, false, ZYR_GDB_ROLE_ROOT,
                                         ZYR_CLUSTER_TYPE_EMBEDDED);
    };
    zyr_global_db_cluster_t *maker = add("hand.a.*", 1), *sharer = add("hand.b.*", 2);
    ASSERT_TRUE(maker && sharer);
    zyr_cluster_t *links = maker->links_cluster;
    ASSERT_EQ(sharer->links_cluster, links);
    // The flag marks which of the sharers answers for the links cluster. It sits on one of them at
    // a time and moves when that one is deleted.
    EXPECT_TRUE(maker->links_cluster_owned);
    EXPECT_FALSE(sharer->links_cluster_owned);
    EXPECT_EQ(zyr_global_db_cluster_delete(maker), nullptr) << "the sharer still uses it";
    EXPECT_TRUE(sharer->links_cluster_owned);
    // The last delete returns the links cluster instead of freeing it; from here it belongs to the
    // caller.
    EXPECT_EQ(zyr_global_db_cluster_delete(sharer), links);
    zyr_cluster_delete(links);

    // Twenty rounds give the two deletes a chance to interleave in different ways. Each round adds
    // the same masks again, which works only because the round before took both clusters off the
    // list: adding a mask twice is refused.
    for (int round = 0; round < 20; round++) {
        zyr_global_db_cluster_t *a = add("hand.a.*", 1), *b = add("hand.b.*", 2);
        ASSERT_TRUE(a && b);
        zyr_cluster_t *back_a = nullptr, *back_b = nullptr;
        std::thread ta([&] { back_a = zyr_global_db_cluster_delete(a); });
        std::thread tb([&] { back_b = zyr_global_db_cluster_delete(b); });
        ta.join();
        tb.join();
        // Exactly one result may be non-null. Two nulls would mean that nobody can release the
        // links cluster, and two pointers that it would be released twice.
        ASSERT_TRUE((back_a == nullptr) != (back_b == nullptr)) << "round " << round;
        zyr_cluster_delete(back_a ? back_a : back_b);
    }
    EXPECT_EQ(zyr_global_db_cluster_by_group(m_dbi, "hand.b.x"), nullptr);
}

// A cluster's synchronisation timer runs as long as the reactor does, and its record goes with
// the processing threads: for a cluster deleted while they ran (a network gone) as for one still
// listed when they ended, which forgets it then and is deleted afterwards without touching it.
TEST_F(GdbFixture, SyncTimersGoWithTheThreadsAndLeaveTheirClustersAlone) {
    // The reactor is running before the clusters are added, and both come out of the add with a
    // synchronisation timer.
    ASSERT_EQ(zyr_events_init(2, 0), 0);
    ASSERT_EQ(zyr_events_start(), 0);
    auto add = [&](const char *a_mask, uint64_t a_n) {
        return zyr_global_db_cluster_add(m_dbi, "timers", {0x74696d72ULL, a_n}, a_mask, 0, false, ZYR_GDB_ROLE_ROOT,
                                         ZYR_CLUSTER_TYPE_EMBEDDED);
    };
    zyr_global_db_cluster_t *gone = add("timer.a.*", 1), *kept = add("timer.b.*", 2);
    ASSERT_TRUE(gone && kept);
    EXPECT_NE(gone->sync_timer, nullptr);
    EXPECT_NE(kept->sync_timer, nullptr);
    // Taken now for the comparison at the end, when the last delete must return this same links
    // cluster.
    zyr_cluster_t *links = kept->links_cluster;
    EXPECT_EQ(zyr_global_db_cluster_delete(gone), nullptr) << "the kept cluster still uses its links";
    // The events are stopped before the processing threads are released. "gone" has been deleted
    // by then while "kept" is still listed, so the release meets both kinds of timer.
    zyr_events_stop_all();
    zyr_proc_thread_deinit();
    EXPECT_EQ(kept->sync_timer, nullptr) << "the cluster still names the timer released with the threads";
    // The pointer to the timer is already null, so this delete has no timer left to reach,
    // although the threads that ran it have ended.
    EXPECT_EQ(zyr_global_db_cluster_delete(kept), links);
    zyr_cluster_delete(links);
}

// A driver whose reads of one key fail and whose writes of it can be made to fail.
struct flaky {
    static inline bool fail_write = false;
    static inline zyr_global_db_driver_callbacks_t mem = {};
    // The record holding "old" cannot be read back.
    static zyr_store_obj_t *read(const char *g, const char *k, size_t *n, bool d) {
        zyr_store_obj_t *o = mem.read_store_obj(g, k, n, d);
        // The length is compared before the bytes, so memcmp() does not run past a shorter value.
        // The test is on the value and not on the key, so the key becomes readable again once
        // "new" has replaced "old".
        if (o && *n == 1 && o->value_len == 3 && !memcmp(o->value, "old", 3)) {
            // The record read from the memory driver belongs to this function and has to be
            // released before nothing is reported. The count goes to 0 to agree with the null
            // result.
            zyr_store_obj_free(o, 1);
            *n = 0;
            return nullptr;
        }
        return o;
    }
    static int apply(zyr_store_obj_t *o) {
        // Erasures are let through even while writes fail. If the replacement were done by erasing
        // first and writing second, the erase would succeed, the write would fail and the record
        // would be lost, which is what the test looks for. The key may be null when a whole group
        // is erased.
        if (fail_write && o->key && !strcmp(o->key, "broken") && !(o->flags & ZYR_GLOBAL_DB_RECORD_ERASE)) return -42;
        return mem.apply_store_obj(o);
    }
};

TEST_F(GdbFixture, UnreadableRecordKeptWhenItsReplacementFails) {
    ASSERT_NE(add_cluster("test.*", 0), nullptr);
    // Written while the plain memory driver is still in use; from the registration below on, the
    // record exists but its content cannot be read.
    ASSERT_EQ(zyr_global_db_set_sync("test.a", "broken", "old", 3, false), 0);
    flaky::mem = m_drv;
    zyr_global_db_driver_callbacks_t drv = m_drv;
    drv.read_store_obj = flaky::read;
    drv.apply_store_obj = flaky::apply;
    zyr_global_db_driver_register("flaky", &drv);
    flaky::fail_write = true;
    // The driver's own code reaches the caller unchanged.
    EXPECT_EQ(zyr_global_db_set_sync("test.a", "broken", "new", 3, false), -42);
    // Asks whether the key exists and not for its content, since a read through this driver would
    // report the old record as missing.
    EXPECT_TRUE(zyr_global_db_driver_is("test.a", "broken"));  // nothing lost
    flaky::fail_write = false;
    EXPECT_EQ(zyr_global_db_set_sync("test.a", "broken", "new", 3, false), 0);
    // Back to the plain driver before the final read: an "old" left in place would now show up as
    // such instead of looking like a missing record.
    zyr_global_db_driver_register("memory", &m_drv);
    size_t len = 0;
    uint8_t *v = zyr_global_db_get_sync("test.a", "broken", &len, nullptr, nullptr);
    EXPECT_EQ(std::string((char *)v, len), "new");
    free(v);
}

// The driver applies two or more records as a unit. The first is good, the second has a control
// character in its key, and the -9 for the second must also take the first out of the store again.
TEST_F(GdbFixture, BatchRollsBackOnFailure) {
    ASSERT_NE(add_cluster("test.*", 0), nullptr);
    zyr_store_obj_t objs[2] = {};
    objs[0].group = (char *)"test.a";
    objs[0].key = (char *)"first";
    // Stamp and checksum are set to small nonzero values so that the records are not blank like
    // the one in ApplyRules, which is skipped. The driver level accepts them without a signature.
    objs[0].timestamp = 5;
    objs[0].crc = 1;
    objs[1].group = (char *)"test.a";
    // The hex escape ends at "k", which is no hex digit. A letter from a to f in that place would
    // be read as part of the escape and change the character.
    objs[1].key = (char *)"bad\x01key";
    objs[1].timestamp = 6;
    objs[1].crc = 1;
    EXPECT_EQ(zyr_global_db_driver_apply(objs, 2), -9);
    EXPECT_FALSE(zyr_global_db_driver_is("test.a", "first"));
    // Only the key changes, so the success that follows shows that the key was the cause of the
    // failure.
    objs[1].key = (char *)"second";
    EXPECT_EQ(zyr_global_db_driver_apply(objs, 2), 0);
    EXPECT_TRUE(zyr_global_db_driver_is("test.a", "first"));
    EXPECT_TRUE(zyr_global_db_driver_is("test.a", "second"));
}

struct page_log {
    // The result code and record count of each call of the callback, in order of arrival.
    std::vector<std::pair<int, size_t>> pages;
    size_t total = 0;
    // Set last by the callback. It is atomic because the test polls it from its own thread, and
    // once it reads true the plain fields written before it can be read too.
    std::atomic<bool> done{false};
};

// Five records read two at a time arrive as pages of 2, 2 and 1. The first two carry code 2, which
// says that more follows, and the last carries 0; the total is 5 and not the size of a page.
TEST_F(GdbFixture, PagedReadWalksTheGroup) {
    ASSERT_EQ(zyr_proc_thread_init(1), 0);
    ASSERT_NE(add_cluster("test.*", 0), nullptr);
    for (int i = 0; i < 5; i++)
        ASSERT_EQ(zyr_global_db_set_sync("test.p", ("k" + std::to_string(i)).c_str(), "v", 1, false), 0);
    page_log log;
    auto cb = [](zyr_global_db_instance_t *, int rc, const char *, size_t total, size_t count, zyr_global_db_obj_t *,
                 void *a) {
        page_log *l = (page_log *)a;
        l->pages.emplace_back(rc, count);
        l->total = total;
        // Any code but 2 ends the read, an error included, so the wait below does not run to its
        // limit when the read fails.
        if (rc != 2) l->done = true;
        return true;
    };
    ASSERT_EQ(zyr_global_db_get_all("test.p", 2, cb, &log), 0);
    ASSERT_TRUE(zyr_test::wait_until([&] { return bool(log.done); }, std::chrono::seconds(1), std::chrono::milliseconds(2)));
    EXPECT_EQ(log.total, 5u);
    std::vector<std::pair<int, size_t>> expect = {{2, 2}, {2, 2}, {0, 1}};
    EXPECT_EQ(log.pages, expect);
    // The log is a local of this test, so the processing thread is ended before it goes out of
    // scope.
    zyr_proc_thread_deinit();
}

}  // namespace

namespace {

TEST_F(GdbFixture, LegacyListWalksTheNetworkGroups) {
    zyr_guuid_t id = {0x1e9, 1};
    zyr_global_db_cluster_t *c = zyr_global_db_cluster_add(m_dbi, "legacy-net", id, "lg.*", 0, false,
                                                           ZYR_GDB_ROLE_ROOT, 0);
    ASSERT_NE(c, nullptr);
    ASSERT_EQ(zyr_global_db_set_sync("lg.a", "1", "x", 1, false), 0);
    ASSERT_EQ(zyr_global_db_set_sync("lg.a", "2", "y", 1, false), 0);
    ASSERT_EQ(zyr_global_db_set_sync("lg.b", "3", "z", 1, false), 0);
    // The list is looked up by network name, not by group or mask, and an unknown name gives null.
    EXPECT_EQ(zyr_global_db_legacy_list_start("no-such-net"), nullptr);
    zyr_global_db_legacy_list_t *ctx = zyr_global_db_legacy_list_start("legacy-net");
    ASSERT_NE(ctx, nullptr);
    // The total spans the groups of the network: two records in "lg.a" and one in "lg.b".
    EXPECT_EQ(ctx->total_count, 3u);
    // The walk continues where the last call stopped: of three records the first call takes two,
    // the second asks for five and gets the one left, and a further call returns null. Null is
    // thus the sign of the end.
    zyr_list_t *first = zyr_global_db_legacy_list_get_multiple(ctx, 2);
    zyr_list_t *rest = zyr_global_db_legacy_list_get_multiple(ctx, 5);
    EXPECT_EQ(zyr_list_length(first), 2u);
    EXPECT_EQ(zyr_list_length(rest), 1u);
    EXPECT_EQ(zyr_global_db_legacy_list_get_multiple(ctx, 5), nullptr);
    size_t n = 0;
    zyr_global_db_pkt_old_t *p = (zyr_global_db_pkt_old_t *)rest->data;
    zyr_store_obj_t *o = zyr_global_db_pkt_deserialize_old(p, 20 + p->elements_size, &n);
    ASSERT_EQ(n, 1u);
    // The one remaining record comes from the second group, so the walk had used up "lg.a" before
    // moving on.
    EXPECT_STREQ(o->group, "lg.b");
    zyr_store_obj_free(o, n);
    // Both the list nodes and the packets in them belong to the caller and are released with
    // free().
    zyr_list_free_full(first, free);
    zyr_list_free_full(rest, free);
    zyr_global_db_legacy_list_delete(ctx);
    zyr_cluster_t *links = c->links_cluster;
    zyr_global_db_cluster_delete(c);
    zyr_cluster_delete(links);
}

}  // namespace

namespace {

struct async_log {
    // Counted from other threads and polled by the test, hence atomic. The value callback writes
    // the plain fields below before it raises the count, so the test reads them only after it has
    // seen the new count.
    std::atomic<int> calls{0}, notified{0};
    int rc = 99;
    std::string value;
};

// Polls every 2 ms for at most 2 s. The condition is evaluated on the calling thread, so what it
// reads has to be atomic.
template <typename F>
bool wait_for(F f) {
    return zyr_test::wait_until(f, std::chrono::seconds(2), std::chrono::milliseconds(2));
}

// A driver that counts how its transactions end and can fail the write of one key.
struct txn_probe {
    static inline zyr_global_db_driver_callbacks_t mem = {};
    // Null means that no write fails. A record with this key is refused whatever its flags.
    static inline const char *fail_key = nullptr;
    // The counters run on across batches, so a test compares them with the values taken just
    // before its call.
    static inline int commits = 0, rollbacks = 0;
    static int apply(zyr_store_obj_t *o) {
        if (fail_key && o->key && !strcmp(o->key, fail_key)) return -42;
        return mem.apply_store_obj(o);
    }
    static int end(bool a_commit) {
        (a_commit ? commits : rollbacks)++;
        return mem.transaction_end(a_commit);
    }
};

// Each record of a batch is answered on its own: a duplicate, an older or a refused record
// anywhere in it leaves the fresh ones stored; only a failed write undoes the batch (and the
// driver is asked to roll back, never to commit after it), in the synchronous and the queued call.
TEST_F(GdbFixture, BatchKeepsFreshRecordsWhateverTheOthersAnswer) {
    ASSERT_NE(add_cluster("test.*", 0), nullptr);
    ASSERT_NE(add_cluster("guest.*", 0, ZYR_GDB_ROLE_GUEST), nullptr);
    // The original callbacks are saved before the probe is registered, because both of its
    // functions pass their work on to them.
    txn_probe::mem = m_drv;
    zyr_global_db_driver_callbacks_t drv = m_drv;
    drv.apply_store_obj = txn_probe::apply;
    drv.transaction_end = txn_probe::end;
    zyr_global_db_driver_register("probe", &drv);
    uint64_t now = now_ns();
    auto make = [&](const char *group, const char *key, uint64_t ts) { return signed_obj(group, key, ts, m_key); };
    // Stored first so that the cases have something to collide with: the same key and stamp again
    // makes a duplicate, an earlier stamp an older record.
    zyr_store_obj_t held = make("test.a", "held", now - 1000);
    ASSERT_EQ(zyr_global_db_set_raw_one(m_dbi, &held), 0);
    // A duplicate or an older record does not spoil the answer: the batch gives 0, where such a
    // record alone would give -12 or -18. A refused record does show, as -14, yet the fresh one
    // stays stored. Only the failed write, -42, takes the fresh record away, even when that record
    // came first in the batch.
    struct Case {
        const char *name;
        const char *other_group, *other_key;  // the record beside the fresh one
        uint64_t other_ts;
        bool other_first;
        int rc;
        bool fresh_kept;
    } cases[] = {
        {"duplicate last", "test.a", "held", now - 1000, false, 0, true},
        {"duplicate first", "test.a", "held", now - 1000, true, 0, true},
        {"older last", "test.a", "held", now - 5000, false, 0, true},
        {"refused last", "guest.a", "g", now - 1000, false, -14, true},
        {"failed write last", "test.a", "fails", now - 1000, false, -42, false},
        {"failed write first", "test.a", "fails", now - 1000, true, -42, false},
    };
    txn_probe::fail_key = "fails";
    int n = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets a key of its own. Fresh records of earlier cases stay in the store, and
        // reusing a key with the same stamp would turn the fresh record into a duplicate.
        std::string fresh_key = "fresh" + std::to_string(n++);
        zyr_store_obj_t fresh = make("test.a", fresh_key.c_str(), now - 1000);
        zyr_store_obj_t other = make(c.other_group, c.other_key, c.other_ts);
        // The batch holds plain copies that share their pointers with the two originals, so the
        // members are freed through the originals and not through the batch.
        zyr_store_obj_t batch[2] = {c.other_first ? other : fresh, c.other_first ? fresh : other};
        int commits = txn_probe::commits, rollbacks = txn_probe::rollbacks;
        EXPECT_EQ(zyr_global_db_set_raw_sync(batch, 2), c.rc);
        EXPECT_EQ(zyr_global_db_driver_is("test.a", fresh_key.c_str()), c.fresh_kept);
        // Each batch ends exactly one transaction, by a commit or by a rollback. One that counted
        // in both would have tried to commit after a failure, or the reverse.
        EXPECT_EQ(txn_probe::commits - commits, c.fresh_kept ? 1 : 0);
        EXPECT_EQ(txn_probe::rollbacks - rollbacks, c.fresh_kept ? 0 : 1);
        for (zyr_store_obj_t *o : {&fresh, &other}) free(o->group), free(o->key), free(o->sign);
    }
    // The queued call: a batch whose last record is held keeps its fresh one and answers 0.
    ASSERT_EQ(zyr_proc_thread_init(1), 0);
    // Allocated on the heap, array and members alike, so that zyr_store_obj_free() can release the
    // whole of it. That waits until the callback has answered, since the queued work uses the
    // records until then.
    zyr_store_obj_t *queued = (zyr_store_obj_t *)calloc(2, sizeof(zyr_store_obj_t));
    queued[0] = make("test.a", "queued", now - 1000);
    queued[1] = make("test.a", "held", now - 1000);
    // 1 stands for "not answered yet" and is what the wait below looks for, so it must not be a
    // code the call can return here.
    std::atomic<int> answer{1};
    ASSERT_EQ(zyr_global_db_set_raw(
                  queued, 2,
                  [](zyr_global_db_instance_t *, int rc, const char *, size_t, size_t, zyr_store_obj_t *, void *a) {
                      ((std::atomic<int> *)a)->store(rc);
                      return true;
                  },
                  &answer),
              0);
    EXPECT_TRUE(wait_for([&] { return answer.load() != 1; }));
    zyr_store_obj_free(queued, 2);
    zyr_proc_thread_deinit();
    EXPECT_EQ(answer.load(), 0);
    EXPECT_TRUE(zyr_global_db_driver_is("test.a", "queued"));
    // The key is static and would otherwise go on failing writes for a later user of the probe.
    txn_probe::fail_key = nullptr;
    zyr_global_db_driver_register("memory", &m_drv);
    free(held.group), free(held.key), free(held.sign);
}

TEST_F(GdbFixture, AsyncCallsAndNotifications) {
    ASSERT_EQ(zyr_proc_thread_init(1), 0);
    zyr_global_db_cluster_t *c = add_cluster("as.*", 0);
    ASSERT_NE(c, nullptr);
    async_log log;
    ASSERT_EQ(zyr_global_db_cluster_add_notify(
                  c, [](zyr_store_obj_t *, void *a) { ((async_log *)a)->notified++; }, &log),
              0);
    auto vcb = [](zyr_global_db_instance_t *, int rc, const char *, const char *, const void *v, size_t len, uint64_t,
                  bool, void *a) {
        async_log *l = (async_log *)a;
        l->rc = rc;
        l->value = v ? std::string((const char *)v, len) : "";
        l->calls++;
    };
    ASSERT_EQ(zyr_global_db_set("as.g", "k", "val", 3, false, vcb, &log), 0);
    // The answer to the caller and the notification are counted separately and may come in either
    // order, so both are awaited before the result is read.
    ASSERT_TRUE(wait_for([&] { return log.calls == 1 && log.notified == 1; }));
    EXPECT_EQ(log.rc, 0);
    ASSERT_EQ(zyr_global_db_get("as.g", "k", vcb, &log), 0);
    ASSERT_TRUE(wait_for([&] { return log.calls == 2; }));
    EXPECT_EQ(log.value, "val");
    // An empty value reads like a missing record.
    ASSERT_EQ(zyr_global_db_set_sync("as.g", "empty", nullptr, 0, false), 0);
    // The synchronous write has returned, but its notification comes later from a processing
    // thread. Waiting for it here keeps the counts further down exact.
    ASSERT_TRUE(wait_for([&] { return log.notified == 2; }));
    ASSERT_EQ(zyr_global_db_get("as.g", "empty", vcb, &log), 0);
    ASSERT_TRUE(wait_for([&] { return log.calls == 3; }));
    EXPECT_EQ(log.rc, -1);
    // Deleting a key that was never stored keeps the deletion but tells nobody.
    EXPECT_EQ(zyr_global_db_del_sync("as.g", "never"), 0);
    EXPECT_GT(zyr_global_db_get_del_ts_sync("as.g", "never"), 0u);
    EXPECT_EQ(zyr_global_db_del_sync("as.g", "k"), 0);
    // The writes of "k" and "empty" account for two notifications and the deletion of "k" for the
    // third.
    ASSERT_TRUE(wait_for([&] { return log.notified == 3; }));
    // The count reaches 3 just as well if the deletion of "never" was wrongly announced and
    // another notification is still under way. These 20 ms give it time to arrive and raise the
    // count to 4.
    usleep(20000);
    EXPECT_EQ(log.notified, 3);
    // The notifier and the callbacks hold a pointer to the local log, so the threads have to end
    // before the test returns.
    zyr_proc_thread_deinit();
}

}  // namespace

namespace {

// Everything the in-memory driver holds, as its reads give it: per group, every record (deleted
// ones too) with its value, stamp, checksum and flags, in the order of the hash index.
std::string s_mem_dump(const zyr_global_db_driver_callbacks_t &a_drv) {
    std::string l_out;
    zyr_list_t *l_groups = a_drv.get_groups_by_mask("*");
    for (zyr_list_t *g = l_groups; g; g = g->next) {
        const char *l_group = (const char *)g->data;
        // A zeroed hash serves as the starting point that takes in the whole group.
        zyr_global_db_driver_hash_t l_from = {};
        size_t l_n = 0;
        zyr_store_obj_t *l_objs = a_drv.read_cond_store(l_group, l_from, &l_n, true);
        // The number in brackets comes from the driver's own count and not from the array just
        // read, so a count left wrong by a rollback changes the dump even when the records agree.
        // A record prints as "k1=bee@103/721/0": value, stamp, checksum, flags.
        l_out += std::string(l_group) + " (" + std::to_string(a_drv.read_count_store(l_group, l_from, true)) + "):";
        for (size_t i = 0; i < l_n; i++) {
            if (!l_objs[i].key) continue;  // the end marker
            l_out += std::string(" ") + l_objs[i].key + "=" +
                     std::string((const char *)l_objs[i].value, l_objs[i].value_len) + "@" +
                     std::to_string(l_objs[i].timestamp) + "/" + std::to_string(l_objs[i].crc) + "/" +
                     std::to_string(l_objs[i].flags);
        }
        // Released with the full count, which includes the end marker skipped above.
        zyr_store_obj_free(l_objs, l_n);
        l_out += "\n";
    }
    zyr_list_free_full(l_groups, free);
    return l_out;
}

}  // namespace

// A transaction that ends without commit leaves the store as it was whatever it did: records
// overwritten (several times), added to an existing or a new group, erased one by one or with
// their whole group; a committed one keeps all of it, and the next transaction starts afresh.
TEST(GdbMemDriver, RolledBackTransactionLeavesTheStoreAsItWas) {
    zyr_global_db_driver_callbacks_t l_drv = {};
    zyr_global_db_driver_mem_init(&l_drv);
    // Raised by every write and never set back, so two writes of the same value still differ in
    // stamp and checksum and the dump tells them apart. The first write gets stamp 101 and
    // checksum 707.
    uint64_t l_stamp = 100;
    auto l_set = [&](const char *a_group, const char *a_key, const char *a_value) {
        zyr_store_obj_t o = {};
        o.group = (char *)a_group;
        o.key = (char *)a_key;
        o.value = (uint8_t *)a_value;
        o.value_len = strlen(a_value);
        o.timestamp = ++l_stamp;
        o.crc = l_stamp * 7;
        return l_drv.apply_store_obj(&o);
    };
    // A null key erases the whole group.
    auto l_erase = [&](const char *a_group, const char *a_key) {
        zyr_store_obj_t o = {};
        o.group = (char *)a_group;
        o.key = (char *)a_key;
        o.flags = ZYR_GLOBAL_DB_RECORD_ERASE;
        return l_drv.apply_store_obj(&o);
    };
    ASSERT_EQ(l_set("test.a", "k1", "one"), 0);
    ASSERT_EQ(l_set("test.a", "k2", "two"), 0);
    ASSERT_EQ(l_set("test.b", "k1", "bee"), 0);
    ASSERT_EQ(l_set("test.c", "k9", "sea"), 0);
    const std::string l_before = s_mem_dump(l_drv);

    ASSERT_EQ(l_drv.transaction_start(), 0);
    // Rolling back has to return to "one", the value from before the transaction, and not to
    // "ONE", the value that the second overwrite replaced.
    ASSERT_EQ(l_set("test.a", "k1", "ONE"), 0);  // overwritten twice
    ASSERT_EQ(l_set("test.a", "k1", "uno"), 0);
    ASSERT_EQ(l_set("test.a", "k3", "three"), 0);  // new in an existing group
    ASSERT_EQ(l_erase("test.a", "k2"), 0);
    ASSERT_EQ(l_set("test.a", "k2", "deux"), 0);  // erased, then written again
    ASSERT_EQ(l_set("test.new", "x", "fresh"), 0);  // a new group
    ASSERT_EQ(l_erase("test.b", "k1"), 0);  // its group's last record
    ASSERT_EQ(l_set("test.c", "k8", "more"), 0);
    // The group holds "k9" from before the transaction and "k8" from within it. After the rollback
    // "k9" must be back, while "k8", and "k7" written after the erase, must not appear.
    ASSERT_EQ(l_erase("test.c", nullptr), 0);  // the whole group, with a record of this transaction
    ASSERT_EQ(l_set("test.c", "k7", "again"), 0);
    // Guards the comparison after the rollback: were the dump blind to these changes, the two
    // strings would be equal whatever the rollback did.
    EXPECT_NE(s_mem_dump(l_drv), l_before);
    ASSERT_EQ(l_drv.transaction_end(false), 0);
    EXPECT_EQ(s_mem_dump(l_drv), l_before);

    ASSERT_EQ(l_drv.transaction_start(), 0);
    ASSERT_EQ(l_set("test.a", "k1", "kept"), 0);
    ASSERT_EQ(l_erase("test.c", nullptr), 0);
    // Taken while the transaction is still open, so the check after the commit shows that
    // committing changes nothing more.
    const std::string l_committed = s_mem_dump(l_drv);
    ASSERT_EQ(l_drv.transaction_end(true), 0);
    EXPECT_EQ(s_mem_dump(l_drv), l_committed);
    ASSERT_EQ(l_drv.transaction_start(), 0);  // nothing of the committed one is undone later
    ASSERT_EQ(l_set("test.b", "k5", "five"), 0);
    ASSERT_EQ(l_drv.transaction_end(false), 0);
    // Rolling back this third transaction removes "k5" alone: "kept" stays and "test.c" stays
    // erased, so the record of changes from the committed transaction was dropped with it.
    EXPECT_EQ(s_mem_dump(l_drv), l_committed);
    zyr_global_db_driver_mem_init(nullptr);
}
