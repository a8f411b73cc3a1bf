// Large documents parsed one after another on a thread reuse the last tape's pages, and
// a reused tape reads exactly like a fresh one.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "sdk/core/json/zyr_json.h"
#include "sdk/core/json/zyr_json_parse_fast.h"

namespace {

std::string s_big(int seed)
{
    std::string t = "[";
    for (int i = 0; i < 120000; i++)
        t += std::string(i ? "," : "") + "{\"n\":" + std::to_string(i * seed) + ",\"s\":\"v" + std::to_string(i) + "\"}";
    return t + "]";
}

TEST(JsonTapeReuseTest, LargeTapeIsReusedAndReadsTheSame)
{
    zyr_json_cleanup_thread_arena();
    std::string a = s_big(3), b = s_big(7);
    zyr_json_t *h = zyr_json_parse_buffer(a.data(), a.size());
    ASSERT_NE(h, nullptr);
    const uint64_t *first = h->tape;
    zyr_json_object_free(h);

    h = zyr_json_parse_buffer(b.data(), b.size());  // takes the kept tape
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(h->tape, first);
    std::vector<uint64_t> reused_b(h->tape, h->tape + h->tape_entries);
    zyr_json_t *item = zyr_json_array_get_idx(h, 99999);
    EXPECT_EQ(zyr_json_object_get_int(item, "n"), 99999 * 7);
    EXPECT_STREQ(zyr_json_object_get_string(item, "s"), "v99999");
    zyr_json_object_free(item);

    // With nothing kept, the same text gives the same tape.
    zyr_json_object_free(h);
    zyr_json_cleanup_thread_arena();
    h = zyr_json_parse_buffer(b.data(), b.size());
    ASSERT_NE(h, nullptr);
    ASSERT_EQ(h->tape_entries, reused_b.size());
    EXPECT_EQ(memcmp(h->tape, reused_b.data(), reused_b.size() * sizeof(uint64_t)), 0);
    zyr_json_object_free(h);

    // A failed parse hands the tape back too, and small documents leave it alone.
    EXPECT_EQ(zyr_json_parse_buffer(b.data(), b.size() - 1), nullptr);
    zyr_json_t *small = zyr_json_parse_string("[1,2]");
    ASSERT_NE(small, nullptr);
    zyr_json_object_free(small);
    h = zyr_json_parse_buffer(a.data(), a.size());
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(zyr_json_array_length(h), 120000u);
    zyr_json_object_free(h);
    zyr_json_cleanup_thread_arena();
}

// A reply of a few hundred kilobytes, indented and with long texts (far fewer tape entries
// than the first estimate), parsed again and again: the shrunk tape is kept and taken by
// the next parse instead of the allocator mapping and faulting in fresh pages each time.
TEST(JsonTapeReuseTest, MidSizeIndentedReplyReusesItsTape)
{
    zyr_json_cleanup_thread_arena();
    std::string t = "{\n  \"items\": [\n";
    for (int i = 0; i < 3000; i++)
        t += std::string(i ? ",\n" : "") + "    {\n      \"memo\": \"" + std::string(80, 'm') + std::to_string(i) + "\"\n    }";
    t += "\n  ]\n}";
    ASSERT_GT(t.size(), 300000u);
    zyr_json_t *h = zyr_json_parse_buffer(t.data(), t.size());
    ASSERT_NE(h, nullptr);
    zyr_json_object_free(h);
    for (int round = 0; round < 3; round++) {
        const uint64_t *kept = zyr_json_detail::tape_kept();
        ASSERT_NE(kept, nullptr) << round;
        h = zyr_json_parse_buffer(t.data(), t.size());
        ASSERT_NE(h, nullptr);
        EXPECT_EQ(h->tape, kept) << round;
        zyr_json_t *items = zyr_json_object_get_array(h, "items");
        EXPECT_EQ(zyr_json_array_length(items), 3000u);
        zyr_json_object_free(items);
        zyr_json_object_free(h);
    }
    zyr_json_cleanup_thread_arena();
}

}  // namespace
