// The storage-driver contract, one table of cases run against every driver this build has
// ("memory" and "sqlite"), so that what a caller reads does not depend on the driver: the
// record fields kept, the record-hash order (time, then CRC, both as unsigned big-endian
// numbers), paged reads with their end marker, counts, "last", reads below a time, deletes,
// group erases, group masks and transactions. Then the file driver's own promises: what it
// answered survives a restart and a SIGKILL of the writer, a write it cannot keep is answered
// as failed, and a damaged or wrong file at its path is kept aside and told.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <poll.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "sdk/net/global_db/gdb_test_support.h"
#include "sdk/net/global_db/zyr_global_db_driver.h"
#include "sdk/crypto/zyr_sign.h"
#include <sqlite3.h>
#include "tests/support/zyr_test_time.h"

namespace {

// A record as a test writes it; the store object points into it (the driver copies).
struct rec {
    std::string group, key, value;
    uint64_t ts = 0, crc = 0;
    uint8_t flags = 0;
    bool no_key = false;
    zyr_sign_t *sign = nullptr;  // borrowed
    zyr_store_obj_t obj() const {
        zyr_store_obj_t o = {};
        o.group = (char *)group.c_str();
        o.key = no_key ? nullptr : (char *)key.c_str();
        o.value = value.empty() ? nullptr : (uint8_t *)value.data();
        o.value_len = value.size();
        o.flags = flags;
        o.sign = sign;
        o.timestamp = ts;
        o.crc = crc;
        return o;
    }
};

int apply(const rec &r) {
    zyr_store_obj_t o = r.obj();
    return zyr_global_db_driver_apply(&o, 1);
}

zyr_sign_t *test_sign() {
    static zyr_sign_t *s_sign = [] {
        zyr_enc_key_t *k = gdb_test::sign_key("gdb-driver-contract");
        zyr_sign_t *s = zyr_sign_create(k, "x", 1);
        zyr_enc_key_delete(k);
        return s;
    }();
    return s_sign;
}

// One record as text: key, time, CRC, flags, value and the signature's size.
std::string text(const zyr_store_obj_t &o) {
    if (!o.key && !o.timestamp && !o.crc) return "<end>";
    std::ostringstream s;
    s << (o.key ? o.key : "(null)") << "@" << o.timestamp << "/" << o.crc << " f" << (int)o.flags << " ="
      << std::string((const char *)o.value, o.value ? o.value_len : 0) << " s" << (o.sign ? zyr_sign_get_size(o.sign) : 0);
    return s.str();
}

// Takes an array the driver gave and gives its records as text, one a line.
std::string take(zyr_store_obj_t *a_objs, size_t a_count) {
    std::string out;
    for (size_t i = 0; a_objs && i < a_count; i++) out += text(a_objs[i]) + "\n";
    zyr_store_obj_free(a_objs, a_count);
    return out;
}
// The same for a read whose count comes back through the pointer (read after the call).
std::string take(zyr_store_obj_t *a_objs, const size_t *a_count) { return take(a_objs, *a_count); }

zyr_global_db_driver_hash_t hash_of(uint64_t ts, uint64_t crc) {
    zyr_store_obj_t o = {};
    o.timestamp = ts;
    o.crc = crc;
    return zyr_global_db_driver_hash_get(&o);
}

std::string all(const char *a_group, bool a_with_deleted) {
    size_t n = 0;
    zyr_store_obj_t *o = zyr_global_db_driver_read(a_group, nullptr, &n, a_with_deleted);
    return take(o, n);
}

std::string page(const char *a_group, zyr_global_db_driver_hash_t a_from, size_t a_max, bool a_with_deleted) {
    size_t n = a_max;
    zyr_store_obj_t *o = zyr_global_db_driver_cond_read(a_group, a_from, &n, a_with_deleted);
    return take(o, n);
}

std::string groups(const char *a_mask) {
    std::string out;
    zyr_list_t *l = zyr_global_db_driver_get_groups_by_mask(a_mask);
    for (zyr_list_t *it = l; it; it = it->next) out += std::string((const char *)it->data) + " ";
    zyr_list_free_full(l, free);
    return out;
}

// Five records of one group whose key order, write order and hash order all differ; two
// share a time and are ordered by CRC, one CRC has its top bit set and one time lies beyond
// 2^63, so a driver comparing signed or little-endian numbers shows.
const uint64_t c_big_ts = 0x8000000000000010ULL;
std::vector<rec> five() {
    return {
        {"test.order", "e", "v-e", 3000, 7},
        {"test.order", "a", "v-a", c_big_ts, 1},
        {"test.order", "d", "v-d", 2000, 0x8000000000000001ULL},
        {"test.order", "b", "v-b", 2000, 0x00000000000000FFULL},
        {"test.order", "c", "v-c", 1000, 5},
    };
}
const char c_five_in_order[] =
    "c@1000/5 f0 =v-c s0\n"
    "b@2000/255 f0 =v-b s0\n"
    "d@2000/9223372036854775809 f0 =v-d s0\n"
    "e@3000/7 f0 =v-e s0\n"
    "a@9223372036854775824/1 f0 =v-a s0\n";

void write_five() {
    for (const rec &r : five()) ASSERT_EQ(apply(r), 0) << r.key;
}

struct contract_case {
    const char *name;
    std::function<void()> run;
};

const std::vector<contract_case> &cases() {
    static const std::vector<contract_case> c_cases = {
        {"EveryFieldIsKept",
         [] {
             rec r{"test.a", "k1", std::string("v\0w", 3), 1798800000000000001ULL, 0xC0FFEEULL,
                   ZYR_GLOBAL_DB_RECORD_PINNED | ZYR_GLOBAL_DB_RECORD_NEW};
             r.sign = test_sign();
             ASSERT_EQ(apply(r), 0);
             size_t n = 0;
             zyr_store_obj_t *o = zyr_global_db_driver_read("test.a", "k1", &n, false);
             ASSERT_EQ(n, 1u);
             EXPECT_STREQ(o->group, "test.a");
             ASSERT_EQ(o->value_len, 3u);
             EXPECT_EQ(memcmp(o->value, "v\0w", 3), 0);
             EXPECT_EQ(o->flags, ZYR_GLOBAL_DB_RECORD_PINNED) << "the new mark is not stored";
             ASSERT_NE(o->sign, nullptr);
             EXPECT_EQ(zyr_sign_get_size(o->sign), zyr_sign_get_size(test_sign()));
             EXPECT_EQ(memcmp(o->sign, test_sign(), zyr_sign_get_size(test_sign())), 0);
             EXPECT_EQ(take(o, n), "k1@1798800000000000001/12648430 f2 =" + std::string("v\0w", 3) + " s" +
                                       std::to_string(zyr_sign_get_size(test_sign())) + "\n");
             // No value: none read back.
             ASSERT_EQ(apply({"test.a", "k2", "", 5, 6}), 0);
             EXPECT_EQ(all("test.a", false), "k2@5/6 f0 = s0\n" + std::string("k1@1798800000000000001/12648430 f2 =") +
                                                 std::string("v\0w", 3) + " s" +
                                                 std::to_string(zyr_sign_get_size(test_sign())) + "\n");
             EXPECT_TRUE(zyr_global_db_driver_is("test.a", "k2"));
             EXPECT_FALSE(zyr_global_db_driver_is("test.a", "k3"));
             EXPECT_FALSE(zyr_global_db_driver_is("test.b", "k2"));
             EXPECT_TRUE(zyr_global_db_driver_is_hash("test.a", hash_of(5, 6)));
             EXPECT_FALSE(zyr_global_db_driver_is_hash("test.a", hash_of(5, 7)));
             EXPECT_FALSE(zyr_global_db_driver_is_hash("test.b", hash_of(5, 6)));
         }},
        {"AWriteOfAKeyReplacesItsRecord",
         [] {
             ASSERT_EQ(apply({"test.a", "k", "old", 100, 1}), 0);
             ASSERT_EQ(apply({"test.a", "k", "new", 50, 2}), 0);  // the driver keeps the last write
             EXPECT_EQ(all("test.a", true), "k@50/2 f0 =new s0\n");
             EXPECT_FALSE(zyr_global_db_driver_is_hash("test.a", hash_of(100, 1)));
             EXPECT_TRUE(zyr_global_db_driver_is_hash("test.a", hash_of(50, 2)));
             EXPECT_EQ(zyr_global_db_driver_count("test.a", c_zyr_global_db_driver_hash_blank, true), 1u);
         }},
        {"ReadsGoInRecordHashOrder",
         [] {
             write_five();
             EXPECT_EQ(all("test.order", false), c_five_in_order);
             size_t n = 2;
             EXPECT_EQ(take(zyr_global_db_driver_read("test.order", nullptr, &n, false), &n),
                       "c@1000/5 f0 =v-c s0\nb@2000/255 f0 =v-b s0\n");
             zyr_store_obj_t *last = zyr_global_db_driver_read_last("test.order", false);
             EXPECT_EQ(take(last, last ? 1 : 0), "a@9223372036854775824/1 f0 =v-a s0\n");
             EXPECT_EQ(all("test.none", true), "");
             EXPECT_EQ(zyr_global_db_driver_read_last("test.none", true), nullptr);
         }},
        {"PagesWalkTheGroupAndEndWithTheMarker",
         [] {
             write_five();
             const zyr_global_db_driver_hash_t blank = c_zyr_global_db_driver_hash_blank;
             EXPECT_EQ(page("test.order", blank, 2, true), "c@1000/5 f0 =v-c s0\nb@2000/255 f0 =v-b s0\n");
             EXPECT_EQ(page("test.order", hash_of(2000, 255), 2, true),
                       "d@2000/9223372036854775809 f0 =v-d s0\ne@3000/7 f0 =v-e s0\n");
             EXPECT_EQ(page("test.order", hash_of(3000, 7), 2, true), "a@9223372036854775824/1 f0 =v-a s0\n<end>\n");
             EXPECT_EQ(page("test.order", hash_of(c_big_ts, 1), 2, true), "<end>\n");
             EXPECT_EQ(page("test.order", blank, 0, true), std::string(c_five_in_order) + "<end>\n");
             EXPECT_EQ(page("test.order", blank, 5, true), std::string(c_five_in_order) + "<end>\n");
             // A page larger than any group is the whole group, whatever its size in bits.
             for (size_t huge : {(size_t)INT64_MAX - 1, (size_t)INT64_MAX, (size_t)INT64_MAX + 1, SIZE_MAX})
                 EXPECT_EQ(page("test.order", blank, huge, true), std::string(c_five_in_order) + "<end>\n") << huge;
             // Between two records of one time: the cursor is the whole hash.
             EXPECT_EQ(page("test.order", hash_of(2000, 256), 1, true), "d@2000/9223372036854775809 f0 =v-d s0\n");
             EXPECT_EQ(page("test.none", blank, 2, true), "") << "a group never written gives nothing";
             EXPECT_EQ(zyr_global_db_driver_count("test.order", blank, true), 5u);
             EXPECT_EQ(zyr_global_db_driver_count("test.order", hash_of(2000, 255), true), 3u);
             EXPECT_EQ(zyr_global_db_driver_count("test.order", hash_of(c_big_ts, 1), true), 0u);
             EXPECT_EQ(zyr_global_db_driver_count("test.none", blank, true), 0u);
         }},
        {"DeletedRecordsAreSeenOnlyWhenAsked",
         [] {
             write_five();
             rec d = five()[3];  // b
             d.flags = ZYR_GLOBAL_DB_RECORD_DEL | ZYR_GLOBAL_DB_RECORD_NEW;
             d.ts = 4000;
             d.value.clear();
             ASSERT_EQ(apply(d), 0);
             rec last = five()[1];  // a, the last one
             last.flags = ZYR_GLOBAL_DB_RECORD_DEL;
             last.ts = c_big_ts + 1;
             ASSERT_EQ(apply(last), 0);
             EXPECT_EQ(all("test.order", false), "c@1000/5 f0 =v-c s0\nd@2000/9223372036854775809 f0 =v-d s0\n"
                                                 "e@3000/7 f0 =v-e s0\n");
             EXPECT_EQ(all("test.order", true), "c@1000/5 f0 =v-c s0\nd@2000/9223372036854775809 f0 =v-d s0\n"
                                                "e@3000/7 f0 =v-e s0\nb@4000/255 f1 = s0\n"
                                                "a@9223372036854775825/1 f1 =v-a s0\n");
             size_t n = 0;
             EXPECT_EQ(zyr_global_db_driver_read("test.order", "b", &n, false), nullptr);
             EXPECT_EQ(n, 0u);
             EXPECT_EQ(take(zyr_global_db_driver_read("test.order", "b", &n, true), &n), "b@4000/255 f1 = s0\n");
             EXPECT_TRUE(zyr_global_db_driver_is("test.order", "b")) << "a deletion record is a record";
             zyr_store_obj_t *o = zyr_global_db_driver_read_last("test.order", false);
             EXPECT_EQ(take(o, o ? 1 : 0), "e@3000/7 f0 =v-e s0\n");
             o = zyr_global_db_driver_read_last("test.order", true);
             EXPECT_EQ(take(o, o ? 1 : 0), "a@9223372036854775825/1 f1 =v-a s0\n");
             const zyr_global_db_driver_hash_t blank = c_zyr_global_db_driver_hash_blank;
             EXPECT_EQ(zyr_global_db_driver_count("test.order", blank, false), 3u);
             EXPECT_EQ(zyr_global_db_driver_count("test.order", blank, true), 5u);
             EXPECT_EQ(page("test.order", hash_of(3000, 7), 5, false), "<end>\n");
             EXPECT_EQ(page("test.order", hash_of(3000, 7), 5, true),
                       "b@4000/255 f1 = s0\na@9223372036854775825/1 f1 =v-a s0\n<end>\n");
             // A group of deletions only is still a group: its page is the marker.
             ASSERT_EQ(apply({"test.gone", "x", "", 9, 9, ZYR_GLOBAL_DB_RECORD_DEL}), 0);
             EXPECT_EQ(page("test.gone", blank, 5, false), "<end>\n");
         }},
        {"ReadsBelowATimeIncludeDeletions",
         [] {
             write_five();
             rec d = five()[4];  // c
             d.flags = ZYR_GLOBAL_DB_RECORD_DEL;
             ASSERT_EQ(apply(d), 0);
             size_t n = 0;
             EXPECT_EQ(take(zyr_global_db_driver_read_obj_below_timestamp("test.order", 3000, &n), &n),
                       "c@1000/5 f1 =v-c s0\nb@2000/255 f0 =v-b s0\nd@2000/9223372036854775809 f0 =v-d s0\n");
             n = 2;
             EXPECT_EQ(take(zyr_global_db_driver_read_obj_below_timestamp("test.order", 3000, &n), &n),
                       "c@1000/5 f1 =v-c s0\nb@2000/255 f0 =v-b s0\n");
             n = 0;
             EXPECT_EQ(zyr_global_db_driver_read_obj_below_timestamp("test.order", 1000, &n), nullptr);
             n = 0;
             EXPECT_EQ(take(zyr_global_db_driver_read_obj_below_timestamp("test.order", UINT64_MAX, &n), &n),
                       "c@1000/5 f1 =v-c s0\nb@2000/255 f0 =v-b s0\nd@2000/9223372036854775809 f0 =v-d s0\n"
                       "e@3000/7 f0 =v-e s0\na@9223372036854775824/1 f0 =v-a s0\n");
         }},
        {"ErasesRemoveAndTellWhatWasMissing",
         [] {
             write_five();
             ASSERT_EQ(apply({"test.other", "x", "1", 10, 10}), 0);
             rec e{"test.order", "d", "", 1, 1, ZYR_GLOBAL_DB_RECORD_ERASE};
             EXPECT_EQ(apply(e), 0);
             EXPECT_FALSE(zyr_global_db_driver_is("test.order", "d"));
             EXPECT_EQ(apply(e), 1) << "already gone";
             e.key = "never";
             EXPECT_EQ(apply(e), 1);
             rec g{"test.order", "", "", 1, 1, ZYR_GLOBAL_DB_RECORD_ERASE};
             g.no_key = true;
             EXPECT_EQ(apply(g), 0);
             EXPECT_EQ(all("test.order", true), "");
             EXPECT_EQ(apply(g), 1) << "the group is gone";
             EXPECT_EQ(groups("test.*"), "test.other ");
             EXPECT_EQ(all("test.other", true), "x@10/10 f0 =1 s0\n");
             // zyr_global_db_driver_delete marks for erasing itself.
             const rec x{"test.other", "x", "", 1, 1};
             zyr_store_obj_t o = x.obj();
             EXPECT_EQ(zyr_global_db_driver_delete(&o, 1), 0);
             EXPECT_EQ(groups("*"), "");
         }},
        {"GroupsByMaskComeInNameOrder",
         [] {
             for (const char *g : {"local.b", "net.Dunmoor.mempool", "local.a", "node.pinned", "local.general"})
                 ASSERT_EQ(apply({g, "k", "v", 1, 1}), 0);
             EXPECT_EQ(groups("local.*"), "local.a local.b local.general ");
             EXPECT_EQ(groups("*pinned"), "node.pinned ");
             EXPECT_EQ(groups("*"), "local.a local.b local.general net.Dunmoor.mempool node.pinned ");
             EXPECT_EQ(groups("nothing"), "");
         }},
        {"NamesWithQuotesAndWildcardsAreJustNames",
         [] {
             // Bytes that mean something to SQL or to a LIKE pattern are plain bytes of a name.
             const char *l_group = "test.'; DROP TABLE records; --";
             for (const char *k : {"%", "_", "a'b", "\"x\"", "--", "*", "\\"})
                 ASSERT_EQ(apply({l_group, k, k, 10 + (uint64_t)strlen(k), (uint64_t)k[0]}), 0) << k;
             ASSERT_EQ(apply({"test.%", "k", "v", 1, 1}), 0);
             EXPECT_EQ(zyr_global_db_driver_count(l_group, c_zyr_global_db_driver_hash_blank, true), 7u);
             EXPECT_TRUE(zyr_global_db_driver_is(l_group, "%"));
             EXPECT_FALSE(zyr_global_db_driver_is(l_group, "ab")) << "no pattern match";
             EXPECT_FALSE(zyr_global_db_driver_is("test.x", "k"));
             size_t n = 0;
             EXPECT_EQ(take(zyr_global_db_driver_read(l_group, "a'b", &n, false), &n), "a'b@13/97 f0 =a'b s0\n");
             EXPECT_EQ(groups("test.%"), "test.% ");
             EXPECT_EQ(groups("*DROP"), std::string(l_group) + " ");
             rec g{l_group, "", "", 1, 1, ZYR_GLOBAL_DB_RECORD_ERASE};
             g.no_key = true;
             EXPECT_EQ(apply(g), 0);
             EXPECT_EQ(groups("*"), "test.% ");
         }},
        {"TheLayerRefusesBlankAndBrokenRecords",
         [] {
             EXPECT_EQ(apply({"test.a", "blank", "v", 0, 0}), 0);  // skipped, never written
             EXPECT_FALSE(zyr_global_db_driver_is("test.a", "blank"));
             EXPECT_EQ(apply({"test.a", "bad\x01key", "v", 1, 1}), ZYR_GLOBAL_DB_RC_CORRUPTED);
             rec nokey{"test.a", "", "v", 1, 1};
             nokey.no_key = true;
             EXPECT_EQ(apply(nokey), ZYR_GLOBAL_DB_RC_CORRUPTED);
             EXPECT_EQ(groups("*"), "");
         }},
        {"ATransactionIsKeptWholeOrNotAtAll",
         [] {
             ASSERT_EQ(apply({"test.t", "before", "0", 1, 1}), 0);
             ASSERT_EQ(zyr_global_db_driver_txn_start(), 0);
             ASSERT_EQ(apply({"test.t", "one", "1", 2, 2}), 0);
             ASSERT_EQ(apply({"test.t", "before", "changed", 3, 3}), 0);
             rec e{"test.t", "before", "", 1, 1, ZYR_GLOBAL_DB_RECORD_ERASE};
             ASSERT_EQ(apply(e), 0);
             EXPECT_EQ(zyr_global_db_driver_txn_end(false), 0);
             EXPECT_EQ(all("test.t", true), "before@1/1 f0 =0 s0\n");
             ASSERT_EQ(zyr_global_db_driver_txn_start(), 0);
             ASSERT_EQ(zyr_global_db_driver_txn_start(), 0);  // nested: one transaction
             ASSERT_EQ(apply({"test.t", "one", "1", 2, 2}), 0);
             EXPECT_EQ(zyr_global_db_driver_txn_end(true), 0);
             ASSERT_EQ(apply({"test.t", "two", "2", 4, 4}), 0);
             EXPECT_EQ(zyr_global_db_driver_txn_end(true), 0);
             EXPECT_EQ(all("test.t", true), "before@1/1 f0 =0 s0\none@2/2 f0 =1 s0\ntwo@4/4 f0 =2 s0\n");
             EXPECT_EQ(zyr_global_db_driver_txn_end(true), -1) << "no transaction open";
             // A batch with a broken item leaves nothing of itself.
             rec batch[3] = {{"test.t", "b1", "x", 10, 10}, {"test.t", "b2", "y", 11, 11}, {"test.t", "b\x7f", "z", 12, 12}};
             zyr_store_obj_t objs[3] = {batch[0].obj(), batch[1].obj(), batch[2].obj()};
             EXPECT_EQ(zyr_global_db_driver_apply(objs, 3), ZYR_GLOBAL_DB_RC_CORRUPTED);
             EXPECT_FALSE(zyr_global_db_driver_is("test.t", "b1"));
             EXPECT_EQ(zyr_global_db_driver_apply(objs, 2), 0);
             EXPECT_TRUE(zyr_global_db_driver_is("test.t", "b1"));
             EXPECT_TRUE(zyr_global_db_driver_is("test.t", "b2"));
         }},
        {"ThreadsWriteSideBySideAndATransactionIsItsThreadsAlone",
         [] {
             // One thread's transactions all end rolled back while others write on their own:
             // every write of the others stays, nothing of the rolled-back ones does.
             std::atomic<bool> l_failed{false};
             std::thread l_txns([&] {
                 for (int t = 0; t < 10; t++) {
                     if (zyr_global_db_driver_txn_start() != 0) l_failed = true;
                     for (int i = 0; i < 10; i++)
                         if (apply({"test.mt", "rb" + std::to_string(t * 10 + i), "x", 100 + (uint64_t)i, 1}) != 0)
                             l_failed = true;
                     zyr_global_db_driver_txn_end(false);
                 }
             });
             std::vector<std::thread> l_writers;
             for (int w = 0; w < 3; w++)
                 l_writers.emplace_back([&, w] {
                     for (int i = 0; i < 40; i++) {
                         if (apply({"test.mt", "w" + std::to_string(w) + "-" + std::to_string(i), "y",
                                    1000 + (uint64_t)i, (uint64_t)w + 1}) != 0)
                             l_failed = true;
                         zyr_global_db_driver_count("test.mt", c_zyr_global_db_driver_hash_blank, true);
                     }
                 });
             l_txns.join();
             for (std::thread &t : l_writers) t.join();
             EXPECT_FALSE(l_failed);
             EXPECT_EQ(zyr_global_db_driver_count("test.mt", c_zyr_global_db_driver_hash_blank, true), 120u);
             EXPECT_FALSE(zyr_global_db_driver_is("test.mt", "rb0"));
             EXPECT_FALSE(zyr_global_db_driver_is("test.mt", "rb99"));
         }},
    };
    return c_cases;
}

struct DriverCase {
    std::string driver;
    size_t index;
};

std::string s_tmp_folder(const char *a_what) {
    std::string tmpl = std::string("/tmp/zyr_gdb_") + a_what + "_XXXXXX";
    std::vector<char> buf(tmpl.begin(), tmpl.end());
    buf.push_back('\0');
    const char *p = mkdtemp(buf.data());
    return p ? p : "";
}

class GdbDriverContract : public ::testing::TestWithParam<DriverCase> {
protected:
    void SetUp() override {
        m_dir = s_tmp_folder("contract");
        ASSERT_FALSE(m_dir.empty());
        ASSERT_EQ(zyr_global_db_driver_open(GetParam().driver.c_str(), m_dir.c_str()), 0);
        ASSERT_STREQ(zyr_global_db_driver_name(), GetParam().driver.c_str());
    }
    void TearDown() override {
        zyr_global_db_driver_close();
        std::error_code ec;
        std::filesystem::remove_all(m_dir, ec);
    }
    std::string m_dir;
};

TEST_P(GdbDriverContract, Case) {
    net_test::LogCapture log;
    cases()[GetParam().index].run();
}

std::vector<DriverCase> s_all_cases() {
    std::vector<DriverCase> out;
    for (const char *d : {"memory", "sqlite"})
        for (size_t i = 0; i < cases().size(); i++) out.push_back({d, i});
    return out;
}

INSTANTIATE_TEST_SUITE_P(Drivers, GdbDriverContract, ::testing::ValuesIn(s_all_cases()),
                         [](const ::testing::TestParamInfo<DriverCase> &a_info) {
                             return a_info.param.driver + "_" + cases()[a_info.param.index].name;
                         });

// ---- the file driver across processes ----

// This test program started again as a writer of the database (ZYR_GDB_CHILD="mode:file:fd"):
// "kill" writes until it is killed, "full" writes under a small file-size limit until its
// writes fail, "open" only tries to open. After each write it reports on fd "ok KEY" once the
// driver answered done, "fail KEY" once it answered failed; the exit status of "open" is the
// driver's code.
std::string s_value(size_t a_i, size_t a_size) {
    std::string v(a_size, 'a');
    for (size_t j = 0; j < a_size; j++) v[j] = (char)('a' + (a_i * 7 + j) % 26);
    return v;
}

void s_report(int a_fd, const std::string &a_line) {
    std::string l = a_line + "\n";
    for (size_t done = 0; done < l.size();) {
        ssize_t w = write(a_fd, l.data() + done, l.size() - done);
        if (w <= 0) _exit(3);
        done += (size_t)w;
    }
}

[[noreturn]] void s_child(const std::string &a_mode, const std::string &a_file, int a_fd) {
    if (a_mode == "full") {
        signal(SIGXFSZ, SIG_IGN);
        struct rlimit l_lim = {256 * 1024, 256 * 1024};
        if (setrlimit(RLIMIT_FSIZE, &l_lim) != 0) _exit(4);
    }
    zyr_global_db_driver_callbacks_t l_drv = {};
    int rc = zyr_global_db_driver_sqlite_init(a_file.c_str(), &l_drv);
    if (a_mode == "open") _exit(rc == 0 ? 0 : 10 - rc);
    if (rc != 0) _exit(5);
    zyr_global_db_driver_register("sqlite", &l_drv);
    size_t l_fails = 0;
    for (size_t i = 0; l_fails < 3; i++) {
        const bool l_batch = a_mode == "kill" && i % 5 == 4;
        std::vector<rec> l_recs;
        for (size_t j = 0; j < (l_batch ? 3u : 1u); j++) {
            const size_t n = i * 10 + j;
            l_recs.push_back({"test.crash", "k" + std::to_string(n), s_value(n, a_mode == "full" ? 4000 : 300),
                              1798800000000000000ULL + n, n + 1});
        }
        std::vector<zyr_store_obj_t> l_objs;
        for (const rec &r : l_recs) l_objs.push_back(r.obj());
        const bool l_ok = zyr_global_db_driver_apply(l_objs.data(), l_objs.size()) == 0;
        l_fails += !l_ok;
        for (const rec &r : l_recs) s_report(a_fd, (l_ok ? "ok " : "fail ") + r.key);
    }
    _exit(0);
}

// In the started copy the writer runs once the program is up (every static object made),
// before any test.
class ChildWriter : public ::testing::Environment {
public:
    void SetUp() override {
        const char *l_env = getenv("ZYR_GDB_CHILD");
        if (!l_env) return;
        std::string l_spec = l_env;
        size_t a = l_spec.find(':'), b = l_spec.rfind(':');
        if (a == std::string::npos || b == a) _exit(6);
        s_child(l_spec.substr(0, a), l_spec.substr(a + 1, b - a - 1), atoi(l_spec.c_str() + b + 1));
    }
};
[[maybe_unused]] ::testing::Environment *const s_child_writer = ::testing::AddGlobalTestEnvironment(new ChildWriter);

// A writer process over the file; its reports come on `out`.
struct writer {
    pid_t pid = -1;
    int out = -1;
    writer(const std::string &a_mode, const std::string &a_file) {
        int p[2];
        if (pipe(p) != 0) return;
        // Everything the copy needs is made before the fork: the child only calls what is safe there.
        std::string l_env = "ZYR_GDB_CHILD=" + a_mode + ":" + a_file + ":" + std::to_string(p[1]);
        std::vector<char *> l_envp;
        for (char **e = environ; *e; e++)
            if (strncmp(*e, "ZYR_GDB_CHILD=", 14) != 0) l_envp.push_back(*e);
        l_envp.push_back(l_env.data());
        l_envp.push_back(nullptr);
        char l_name[] = "gdb-writer";
        char *l_argv[] = {l_name, nullptr};
        pid = fork();
        if (pid == 0) {
            close(p[0]);
            int l_null = open("/dev/null", O_WRONLY);
            if (l_null >= 0) dup2(l_null, 1);
            execve("/proc/self/exe", l_argv, l_envp.data());
            _exit(7);
        }
        close(p[1]);
        out = p[0];
    }
    ~writer() {
        if (pid > 0) {
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
        }
        if (out >= 0) close(out);
    }
    // The next whole line, or false at the end or past the deadline.
    bool line(std::string *a_line, std::chrono::milliseconds a_wait) {
        auto l_end = std::chrono::steady_clock::now() + a_wait;
        for (;;) {
            size_t nl = m_buf.find('\n');
            if (nl != std::string::npos) {
                *a_line = m_buf.substr(0, nl);
                m_buf.erase(0, nl + 1);
                return true;
            }
            auto l_left = std::chrono::duration_cast<std::chrono::milliseconds>(l_end - std::chrono::steady_clock::now());
            if (l_left.count() <= 0) return false;
            struct pollfd pfd = {out, POLLIN, 0};
            if (poll(&pfd, 1, (int)l_left.count()) <= 0) continue;
            char buf[4096];
            ssize_t n = read(out, buf, sizeof(buf));
            if (n <= 0) return false;
            m_buf.append(buf, (size_t)n);
        }
    }
    int wait_exit() {
        int st = 0;
        if (pid > 0 && waitpid(pid, &st, 0) == pid) pid = -1;
        return WIFEXITED(st) ? WEXITSTATUS(st) : -1;
    }
    std::string m_buf;
};

class GdbSqliteFile : public ::testing::Test {
protected:
    void SetUp() override {
        m_dir = s_tmp_folder("file");
        ASSERT_FALSE(m_dir.empty());
        m_file = m_dir + "/" + ZYR_GLOBAL_DB_SQLITE_FILE;
    }
    void TearDown() override {
        zyr_global_db_driver_close();
        std::error_code ec;
        std::filesystem::remove_all(m_dir, ec);
    }
    // The folder's names, sorted.
    std::set<std::string> names() const {
        std::set<std::string> out;
        std::error_code ec;
        for (const auto &e : std::filesystem::directory_iterator(m_dir, ec)) out.insert(e.path().filename().string());
        return out;
    }
    std::string m_dir, m_file;
};

std::string s_read_file(const std::string &a_path) {
    std::ifstream in(a_path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST_F(GdbSqliteFile, WhatWasAnsweredIsThereAfterARestart) {
    ASSERT_EQ(zyr_global_db_driver_open("sqlite", m_dir.c_str()), 0);
    write_five();
    rec del = five()[0];
    del.flags = ZYR_GLOBAL_DB_RECORD_DEL;
    del.ts = 3500;
    ASSERT_EQ(apply(del), 0);
    const std::string before = all("test.order", true);
    zyr_global_db_driver_close();
    EXPECT_TRUE(std::filesystem::is_regular_file(m_file));
    ASSERT_EQ(zyr_global_db_driver_open("sqlite", m_dir.c_str()), 0);
    EXPECT_EQ(all("test.order", true), before);
    EXPECT_EQ(zyr_global_db_driver_count("test.order", c_zyr_global_db_driver_hash_blank, false), 4u);
    // The memory driver starts empty every time.
    ASSERT_EQ(zyr_global_db_driver_open("memory", nullptr), 0);
    EXPECT_EQ(all("test.order", true), "");
}

TEST_F(GdbSqliteFile, AWriterKilledMidStreamLosesNoAnsweredWrite) {
    std::vector<std::string> answered;
    {
        writer w("kill", m_file);
        ASSERT_GT(w.pid, 0);
        std::string l;
        while (answered.size() < 200 && w.line(&l, zyr_test::scaled(std::chrono::seconds(20))))
            if (l.rfind("ok ", 0) == 0) answered.push_back(l.substr(3));
        ASSERT_GE(answered.size(), 200u) << "the writer stopped early";
        kill(w.pid, SIGKILL);
        // What it answered before the kill is still in the pipe.
        while (w.line(&l, zyr_test::scaled(std::chrono::seconds(5))))
            if (l.rfind("ok ", 0) == 0) answered.push_back(l.substr(3));
        w.wait_exit();
    }
    ASSERT_EQ(zyr_global_db_driver_open("sqlite", m_dir.c_str()), 0);
    size_t missing = 0;
    for (const std::string &k : answered) {
        size_t n = 0;
        zyr_store_obj_t *o = zyr_global_db_driver_read("test.crash", k.c_str(), &n, true);
        const size_t i = (size_t)atoll(k.c_str() + 1);
        if (n != 1 || o->value_len != 300 || memcmp(o->value, s_value(i, 300).data(), 300) != 0 ||
            o->timestamp != 1798800000000000000ULL + i)
            missing++;
        zyr_store_obj_free(o, n);
    }
    EXPECT_EQ(missing, 0u) << "of " << answered.size() << " answered writes";
    EXPECT_GE(zyr_global_db_driver_count("test.crash", c_zyr_global_db_driver_hash_blank, true), answered.size());
}

TEST_F(GdbSqliteFile, AWriteThatCannotBeKeptIsAnsweredAsFailed) {
    std::vector<std::string> ok, failed;
    {
        writer w("full", m_file);
        ASSERT_GT(w.pid, 0);
        std::string l;
        while (w.line(&l, zyr_test::scaled(std::chrono::seconds(20)))) {
            if (l.rfind("ok ", 0) == 0) ok.push_back(l.substr(3));
            if (l.rfind("fail ", 0) == 0) failed.push_back(l.substr(5));
        }
        EXPECT_EQ(w.wait_exit(), 0);
    }
    ASSERT_EQ(failed.size(), 3u) << "the writes beyond the file-size limit are told";
    ASSERT_GT(ok.size(), 10u);
    ASSERT_EQ(zyr_global_db_driver_open("sqlite", m_dir.c_str()), 0);
    for (const std::string &k : ok) EXPECT_TRUE(zyr_global_db_driver_is("test.crash", k.c_str())) << k;
    for (const std::string &k : failed) EXPECT_FALSE(zyr_global_db_driver_is("test.crash", k.c_str())) << k;
}

// A value beyond what one field of the file may hold (a little over 10^9 bytes) is refused,
// never kept without its value. Its bytes are never touched, so they cost no memory.
TEST_F(GdbSqliteFile, AValueTheFileCannotHoldIsAnsweredAsFailed) {
    ASSERT_EQ(zyr_global_db_driver_open("sqlite", m_dir.c_str()), 0);
    const size_t l_len = 1000000001;
    uint8_t *l_value = (uint8_t *)calloc(1, l_len);
    ASSERT_NE(l_value, nullptr);
    rec big{"test.big", "k", "", 5, 6};  // kept alive: the object points into its strings
    zyr_store_obj_t o = big.obj();
    o.value = l_value;
    o.value_len = l_len;
    net_test::LogCapture log;
    EXPECT_NE(zyr_global_db_driver_apply(&o, 1), 0);
    free(l_value);
    EXPECT_FALSE(zyr_global_db_driver_is("test.big", "k")) << "no record without its value";
    EXPECT_TRUE(log.has("Can't write item test.big/k")) << log.dump();
    // A batch holding it keeps nothing of itself.
    rec small{"test.big", "small", "v", 7, 8};
    zyr_store_obj_t batch[2] = {small.obj(), o};
    batch[1].value = (uint8_t *)calloc(1, l_len);
    ASSERT_NE(batch[1].value, nullptr);
    EXPECT_NE(zyr_global_db_driver_apply(batch, 2), 0);
    free(batch[1].value);
    EXPECT_EQ(all("test.big", true), "");
}

TEST_F(GdbSqliteFile, AFileInUseByAnotherProcessIsRefusedAndLeftAlone) {
    ASSERT_EQ(zyr_global_db_driver_open("sqlite", m_dir.c_str()), 0);
    ASSERT_EQ(apply({"test.a", "k", "v", 1, 1}), 0);
    const std::set<std::string> before = names();
    writer w("open", m_file);
    ASSERT_GT(w.pid, 0);
    EXPECT_EQ(w.wait_exit(), 12) << "the second opener gets -2";
    EXPECT_EQ(names(), before) << "nothing moved aside";
    EXPECT_TRUE(zyr_global_db_driver_is("test.a", "k"));
    // Held by another opener (here an engine connection of the test's own in exclusive mode):
    // the driver says who has it, not a bare "database is locked".
    zyr_global_db_driver_close();
    const std::set<std::string> closed = names();
    sqlite3 *l_other = nullptr;
    ASSERT_EQ(sqlite3_open(m_file.c_str(), &l_other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(l_other, "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE;", nullptr, nullptr, nullptr),
              SQLITE_OK);
    {
        net_test::LogCapture log;
        EXPECT_NE(zyr_global_db_driver_open("sqlite", m_dir.c_str()), 0);
        EXPECT_TRUE(log.has("Global database \"" + m_file + "\" is held by another process")) << log.dump();
    }
    sqlite3_exec(l_other, "ROLLBACK;", nullptr, nullptr, nullptr);
    sqlite3_close(l_other);
    EXPECT_EQ(names(), closed) << "nothing moved aside";
}

// What may stand at the database's path, and the name it is kept under.
struct bad_file {
    const char *what;
    std::function<void(const std::string &file, const std::string &dir)> make;
    const char *kept_as;  // the kept copy's name, up to its time
    bool same_bytes;      // the kept copy is the file as it was
    const char *found = ZYR_GLOBAL_DB_SQLITE_FILE;  // the file the copy was
    const char *told = nullptr;  // the verdict the log line gives, when named
};

void s_make_db(const std::string &a_dir, size_t a_records) {
    ASSERT_EQ(zyr_global_db_driver_open("sqlite", a_dir.c_str()), 0);
    for (size_t i = 0; i < a_records; i++)
        ASSERT_EQ(apply({"test.old", "k" + std::to_string(i), s_value(i, 200), 1000 + i, i}), 0);
    zyr_global_db_driver_close();
}

TEST_F(GdbSqliteFile, ADamagedOrWrongFileIsKeptAsideAndToldAndANewDatabaseStarts) {
    const bad_file cases[] = {
        {"garbage",
         [](const std::string &f, const std::string &) { std::ofstream(f, std::ios::binary) << s_value(1, 3000); },
         "gdb-sqlite.db.damaged-", true, ZYR_GLOBAL_DB_SQLITE_FILE, "is damaged (file is not a database)"},
        {"cut short",
         [](const std::string &f, const std::string &d) {
             s_make_db(d, 400);
             ASSERT_EQ(truncate(f.c_str(), (off_t)(std::filesystem::file_size(f) / 2)), 0);
         },
         "gdb-sqlite.db.damaged-", true, ZYR_GLOBAL_DB_SQLITE_FILE, "is damaged (database disk image is malformed)"},
        {"a page overwritten in its middle",
         [](const std::string &f, const std::string &d) {
             s_make_db(d, 400);
             // Past the header and the first pages: the file opens, its check finds the damage.
             int fd = open(f.c_str(), O_WRONLY);
             ASSERT_GE(fd, 0);
             const std::string junk(512, '\xA5');
             ASSERT_EQ(pwrite(fd, junk.data(), junk.size(), (off_t)(std::filesystem::file_size(f) / 2)), (ssize_t)junk.size());
             close(fd);
         },
         "gdb-sqlite.db.damaged-", true, ZYR_GLOBAL_DB_SQLITE_FILE, "fails the check at open (*** in database main ***"},
        {"another program's database",
         [](const std::string &f, const std::string &d) {
             s_make_db(d, 3);
             // The header's application id (offset 68) of another program.
             int fd = open(f.c_str(), O_WRONLY);
             ASSERT_GE(fd, 0);
             ASSERT_EQ(pwrite(fd, "ABCD", 4, 68), 4);
             close(fd);
         },
         "gdb-sqlite.db.foreign-", true, ZYR_GLOBAL_DB_SQLITE_FILE, "is not a global database of this program"},
        {"FIFO", [](const std::string &f, const std::string &) { ASSERT_EQ(mkfifo(f.c_str(), 0600), 0); },
         "gdb-sqlite.db.not-a-file-", false},
        {"folder", [](const std::string &f, const std::string &) { ASSERT_TRUE(std::filesystem::create_directory(f)); },
         "gdb-sqlite.db.not-a-file-", false},
        {"symbolic link",
         [](const std::string &f, const std::string &d) {
             std::ofstream(d + "/elsewhere") << "not mine";
             ASSERT_EQ(symlink((d + "/elsewhere").c_str(), f.c_str()), 0);
         },
         "gdb-sqlite.db.not-a-file-", false},
        {"a log without its database",
         [](const std::string &f, const std::string &) { std::ofstream(f + "-wal", std::ios::binary) << s_value(2, 5000); },
         "gdb-sqlite.db-wal.orphan-", true, ZYR_GLOBAL_DB_SQLITE_FILE "-wal"},
        {"emptied beside its log",
         [](const std::string &f, const std::string &d) {
             // The log of a run that was killed still holds the records; the file lost its bytes.
             ASSERT_EQ(zyr_global_db_driver_open("sqlite", d.c_str()), 0);
             for (size_t i = 0; i < 5; i++)
                 ASSERT_EQ(apply({"test.old", "k" + std::to_string(i), s_value(i, 200), 1000 + i, i}), 0);
             std::filesystem::copy_file(f + "-wal", d + "/log-copy");
             zyr_global_db_driver_close();
             std::filesystem::rename(d + "/log-copy", f + "-wal");
             ASSERT_EQ(truncate(f.c_str(), 0), 0);
         },
         "gdb-sqlite.db.damaged-", true},
        {"a journal without its database",
         [](const std::string &f, const std::string &) {
             std::ofstream(f + "-journal", std::ios::binary) << s_value(3, 5000);
         },
         "gdb-sqlite.db-journal.orphan-", true, ZYR_GLOBAL_DB_SQLITE_FILE "-journal"},
    };
    for (const bad_file &c : cases) {
        SCOPED_TRACE(c.what);
        std::error_code ec;
        for (const auto &e : std::filesystem::directory_iterator(m_dir, ec)) std::filesystem::remove_all(e.path(), ec);
        c.make(m_file, m_dir);
        const std::string bytes = c.same_bytes ? s_read_file(m_dir + "/" + c.found) : "";
        net_test::LogCapture log;
        ASSERT_EQ(zyr_global_db_driver_open("sqlite", m_dir.c_str()), 0) << log.dump();
        std::string kept;
        for (const std::string &n : names())
            if (n.rfind(c.kept_as, 0) == 0 && n.find("-wal", strlen(c.kept_as)) == std::string::npos)
                kept = n;
        ASSERT_FALSE(kept.empty()) << log.dump();
        EXPECT_TRUE(log.has("is kept as \"" + m_dir + "/" + kept + "\" and a new database is started")) << log.dump();
        if (c.told) {
            EXPECT_TRUE(log.has(c.told)) << log.dump();
        }
        if (c.same_bytes) {
            EXPECT_EQ(s_read_file(m_dir + "/" + kept), bytes) << "kept as it was found";
        }
        if (std::string(c.what) == "emptied beside its log") {
            EXPECT_GT(std::filesystem::file_size(m_dir + "/" + kept + "-wal"), 0u) << "the log is kept with it";
        }
        if (std::string(c.what) == "symbolic link") {
            EXPECT_TRUE(std::filesystem::is_symlink(m_dir + "/" + kept));
            EXPECT_EQ(s_read_file(m_dir + "/elsewhere"), "not mine");
        }
        // The new database is empty and takes writes, and is opened as it is the next time.
        EXPECT_EQ(groups("*"), "");
        ASSERT_EQ(apply({"test.new", "k", "v", 1, 1}), 0);
        zyr_global_db_driver_close();
        const std::set<std::string> after = names();
        ASSERT_EQ(zyr_global_db_driver_open("sqlite", m_dir.c_str()), 0);
        EXPECT_TRUE(zyr_global_db_driver_is("test.new", "k"));
        zyr_global_db_driver_close();
        EXPECT_EQ(names(), after);
    }
}

// Something the engine cannot use where it keeps a companion of a good database (no regular
// file at its log, its shared memory or a rollback journal; a log whose header is not a log's,
// which the engine would write over) is moved aside alone: the database opens with every record
// it held, and the log says so (no new database is started).
TEST_F(GdbSqliteFile, ACompanionTheEngineCannotUseIsKeptAsideAndTheDatabaseOpensAsItIs) {
    const struct {
        const char *what, *side, *kept;
        void (*make)(const std::string &path);
    } cases[] = {
        {"FIFO as the journal", "-journal", ".not-a-file-",
         [](const std::string &p) { ASSERT_EQ(mkfifo(p.c_str(), 0600), 0); }},
        {"folder as the journal", "-journal", ".not-a-file-",
         [](const std::string &p) { ASSERT_TRUE(std::filesystem::create_directory(p)); }},
        {"symbolic link as the journal", "-journal", ".not-a-file-",
         [](const std::string &p) { ASSERT_EQ(symlink("/dev/null", p.c_str()), 0); }},
        {"FIFO as the log", "-wal", ".not-a-file-", [](const std::string &p) { ASSERT_EQ(mkfifo(p.c_str(), 0600), 0); }},
        {"folder as the shared memory", "-shm", ".not-a-file-",
         [](const std::string &p) { ASSERT_TRUE(std::filesystem::create_directory(p)); }},
        {"a log of garbage", "-wal", ".damaged-",
         [](const std::string &p) { std::ofstream(p, std::ios::binary) << s_value(4, 5000); }},
        {"a log shorter than its header", "-wal", ".damaged-",
         [](const std::string &p) { std::ofstream(p, std::ios::binary) << "\x37\x7f\x06\x82"; }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        std::error_code ec;
        for (const auto &e : std::filesystem::directory_iterator(m_dir, ec)) std::filesystem::remove_all(e.path(), ec);
        s_make_db(m_dir, 3);
        c.make(m_file + c.side);
        const std::string bytes = c.kept[1] == 'd' ? s_read_file(m_file + c.side) : "";
        net_test::LogCapture log;
        ASSERT_EQ(zyr_global_db_driver_open("sqlite", m_dir.c_str()), 0) << log.dump();
        const std::string l_kept = std::string(ZYR_GLOBAL_DB_SQLITE_FILE) + c.side + c.kept;
        std::string kept;
        for (const std::string &n : names())
            if (n.rfind(l_kept, 0) == 0) kept = n;
        ASSERT_FALSE(kept.empty()) << log.dump();
        if (!bytes.empty()) {
            EXPECT_EQ(s_read_file(m_dir + "/" + kept), bytes) << "kept as it was found";
        }
        EXPECT_TRUE(log.has("is kept as \"" + m_dir + "/" + kept + "\" and the database beside it is opened as it is"))
            << log.dump();
        EXPECT_FALSE(log.has("a new database is started")) << log.dump();
        for (size_t i = 0; i < 3; i++) EXPECT_TRUE(zyr_global_db_driver_is("test.old", ("k" + std::to_string(i)).c_str()));
        ASSERT_EQ(apply({"test.new", "k", "v", 1, 1}), 0);
        zyr_global_db_driver_close();
    }
}

// The engine rolls a whole transaction back by itself when a statement in it runs out of
// memory (here a read of a large value under a low heap limit). The writes that follow in the
// same transaction must not be committed one by one: the transaction is answered as failed and
// nothing of it is kept.
TEST_F(GdbSqliteFile, ATransactionTheEngineDroppedKeepsNothingOfItself) {
    ASSERT_EQ(zyr_global_db_driver_open("sqlite", m_dir.c_str()), 0);
    ASSERT_EQ(apply({"test.t", "big", s_value(1, 1 << 20), 1, 1}), 0);
    net_test::LogCapture log;
    ASSERT_EQ(zyr_global_db_driver_txn_start(), 0);
    EXPECT_EQ(apply({"test.t", "a", "1", 2, 2}), 0);
    sqlite3_hard_heap_limit64(sqlite3_memory_used() + 100000);
    size_t n = 0;
    zyr_store_obj_t *o = zyr_global_db_driver_read("test.t", "big", &n, true);
    sqlite3_hard_heap_limit64(0);
    zyr_store_obj_free(o, n);
    if (o) GTEST_SKIP() << "the read did not run out of memory here";
    EXPECT_NE(apply({"test.t", "b", "2", 3, 3}), 0) << "a write after the engine dropped the transaction";
    EXPECT_NE(zyr_global_db_driver_txn_end(true), 0);
    EXPECT_FALSE(zyr_global_db_driver_is("test.t", "a"));
    EXPECT_FALSE(zyr_global_db_driver_is("test.t", "b"));
    zyr_global_db_driver_close();
    ASSERT_EQ(zyr_global_db_driver_open("sqlite", m_dir.c_str()), 0);
    EXPECT_FALSE(zyr_global_db_driver_is("test.t", "b"));
    EXPECT_TRUE(zyr_global_db_driver_is("test.t", "big"));
}

// Sets or clears the immutable mark of a file; false where the file system or the user's
// rights do not allow it.
bool s_set_immutable(const std::string &a_path, bool a_on) {
    int fd = open(a_path.c_str(), O_RDONLY | O_NONBLOCK);
    if (fd < 0) return false;
    int l_flags = 0;
    bool ok = ioctl(fd, FS_IOC_GETFLAGS, &l_flags) == 0;
    if (ok) {
        l_flags = a_on ? (l_flags | FS_IMMUTABLE_FL) : (l_flags & ~FS_IMMUTABLE_FL);
        ok = ioctl(fd, FS_IOC_SETFLAGS, &l_flags) == 0;
    }
    close(fd);
    return ok;
}

// A file the process may read but not write (here: marked immutable, which binds root too) is
// not opened as if it could take writes: the start fails and says so, and the file is left.
TEST_F(GdbSqliteFile, AFileThatCannotBeWrittenIsNotOpened) {
    s_make_db(m_dir, 3);
    const std::string bytes = s_read_file(m_file);
    if (!s_set_immutable(m_file, true)) GTEST_SKIP() << "no immutable mark here";
    net_test::LogCapture log;
    const int rc = zyr_global_db_driver_open("sqlite", m_dir.c_str());
    const int wrote = rc == 0 ? apply({"test.new", "k", "v", 1, 1}) : -1;
    zyr_global_db_driver_close();
    s_set_immutable(m_file, false);
    EXPECT_NE(rc, 0) << "opened, and the write was answered " << wrote << "\n" << log.dump();
    EXPECT_TRUE(log.has("Global database \"" + m_file + "\"")) << log.dump();
    EXPECT_EQ(names(), (std::set<std::string>{ZYR_GLOBAL_DB_SQLITE_FILE})) << "nothing moved aside";
    EXPECT_EQ(s_read_file(m_file), bytes);
}

// What is swapped in at the path after the driver looked at it and before the engine opens it
// (a race another process can win): the open still takes only a regular file, the thing is
// kept aside and told as if it had been there at the look, and a new database starts.
struct swap_in {
    const char *what, *at;  // at: the database itself or its log
    void (*make)(const std::string &path);
};
const swap_in *s_swap = nullptr;
std::string s_swap_dir;
void s_swap_now(const char *a_path) {
    const swap_in *c = s_swap;
    s_swap = nullptr;  // once
    if (!c) return;
    const std::string l_path = std::string(a_path) + c->at;
    std::error_code ec;
    std::filesystem::remove_all(l_path, ec);
    c->make(l_path);
}

TEST_F(GdbSqliteFile, SomethingSwappedInBeforeTheOpenIsKeptAsideToo) {
    const swap_in cases[] = {
        {"FIFO", "", [](const std::string &p) { EXPECT_EQ(mkfifo(p.c_str(), 0400), 0); }},
        {"symbolic link", "",
         [](const std::string &p) { EXPECT_EQ(symlink((s_swap_dir + "/elsewhere").c_str(), p.c_str()), 0); }},
        {"folder", "", [](const std::string &p) { EXPECT_TRUE(std::filesystem::create_directory(p)); }},
        {"FIFO as the log", "-wal", [](const std::string &p) { EXPECT_EQ(mkfifo(p.c_str(), 0400), 0); }},
    };
    s_swap_dir = m_dir;
    zyr_global_db_driver_sqlite_before_open_for_test(s_swap_now);
    for (const swap_in &c : cases) {
        SCOPED_TRACE(c.what);
        std::error_code ec;
        for (const auto &e : std::filesystem::directory_iterator(m_dir, ec)) std::filesystem::remove_all(e.path(), ec);
        s_make_db(m_dir, 2);
        std::ofstream(m_dir + "/elsewhere") << "not mine";
        s_swap = &c;
        net_test::LogCapture log;
        EXPECT_EQ(zyr_global_db_driver_open("sqlite", m_dir.c_str()), 0) << log.dump();
        EXPECT_EQ(s_swap, nullptr) << "swapped";
        const std::string l_kept = std::string(ZYR_GLOBAL_DB_SQLITE_FILE) + c.at + ".not-a-file-";
        bool l_found = false;
        for (const std::string &n : names()) l_found |= n.rfind(l_kept, 0) == 0;
        EXPECT_TRUE(l_found) << log.dump();
        if (*c.at) {
            // The log alone was swapped: the database beside it keeps its records.
            EXPECT_TRUE(log.has("the database beside it is opened as it is")) << log.dump();
            EXPECT_TRUE(zyr_global_db_driver_is("test.old", "k1"));
        } else {
            EXPECT_TRUE(log.has("a new database is started")) << log.dump();
        }
        EXPECT_EQ(s_read_file(m_dir + "/elsewhere"), "not mine");
        EXPECT_EQ(apply({"test.new", "k", "v", 1, 1}), 0);
        EXPECT_TRUE(zyr_global_db_driver_is("test.new", "k"));
        zyr_global_db_driver_close();
    }
    zyr_global_db_driver_sqlite_before_open_for_test(nullptr);
}

}  // namespace
