// Arena, string pool and string references.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>

#include "sdk/core/json/zyr_arena.h"
#include "sdk/core/json/zyr_json_string_ref.h"

namespace {

TEST(JsonArenaTest, PageSizesAndAlignment)
{
    // The 100 bytes asked for are raised to 4096, and 0 further down selects 65536. Two one-byte
    // blocks take 8 bytes each, hence 16 used.
    zyr_arena_t *a = zyr_arena_new(100);
    EXPECT_EQ(a->first->capacity, 4096u);
    void *p1 = zyr_arena_alloc(a, 1), *p2 = zyr_arena_alloc(a, 1);
    EXPECT_EQ(a->first->used, 16u);
    EXPECT_EQ((uintptr_t)p1 % 8, 0u);
    EXPECT_EQ((uintptr_t)p2 % 8, 0u);
    EXPECT_EQ(zyr_arena_alloc(a, 0), nullptr);
    // 24 is not a power of two, so the alignment is refused.
    EXPECT_EQ(zyr_arena_alloc_aligned(a, 8, 24), nullptr);
    void *al = zyr_arena_alloc_aligned(a, 10, 64);
    EXPECT_EQ((uintptr_t)al % 64, 0u);
    zyr_arena_free(a);
    a = zyr_arena_new(0);
    EXPECT_EQ(a->first->capacity, 65536u);
    zyr_arena_free(a);
}

TEST(JsonArenaTest, GrowthCapAndOversizedRequest)
{
    zyr_arena_opts_t o = {};
    o.initial_size = 65536;
    o.max_page_size = 16777216;
    zyr_arena_t *a = zyr_arena_new_opt(&o);
    // Filling each page forces the next: page k (from 1) is asked at 65536 * 2^(k-1), capped.
    std::vector<uint64_t> sizes;
    for (int k = 0; k < 10; k++) {
        // Takes exactly what is left of the page, so the 8-byte request below has to open the next
        // one. The fifth page is 65536 * 16 = 1048576; the tenth would be 33554432 and is held at
        // 16777216.
        zyr_arena_alloc(a, a->current->capacity - a->current->used);
        sizes.push_back(a->current->capacity);
        zyr_arena_alloc(a, 8);
    }
    EXPECT_EQ(sizes[4], 1048576u);
    EXPECT_EQ(sizes[9], 16777216u);
    // Larger than the page cap, so it gets a page of twice its size, 40000000, which the cap does
    // not limit.
    void *big = zyr_arena_alloc(a, 20000000);
    ASSERT_NE(big, nullptr);
    EXPECT_EQ(a->current->capacity, 40000000u);
    // Requests so large that header plus page would wrap around fail instead of handing
    // out a block far smaller than asked; the arena keeps working.
    zyr_arena_t *before = a;
    // Remembered to show that the refused requests open no page: the next small block still comes
    // from this one.
    zyr_arena_page_t *cur = a->current;
    EXPECT_EQ(zyr_arena_alloc(a, SIZE_MAX - 16), nullptr);
    EXPECT_EQ(zyr_arena_strndup(a, "x", SIZE_MAX - 9), nullptr);
    EXPECT_EQ(a, before);
    EXPECT_NE(zyr_arena_alloc(a, 8), nullptr);
    EXPECT_EQ(a->current, cur);
    zyr_arena_free(a);
}

TEST(JsonArenaTest, ResetReusesPagesInOrder)
{
    zyr_arena_t *a = zyr_arena_new(4096);
    // 4000 of 4096 bytes leaves no room for the second block. Reset keeps both pages and fills
    // them in the same order, so the same addresses return.
    void *first = zyr_arena_alloc(a, 4000);
    void *second = zyr_arena_alloc(a, 4000);  // new page
    zyr_arena_stats_t st;
    zyr_arena_get_stats(a, &st);
    EXPECT_EQ(st.page_count, 2u);
    zyr_arena_reset(a);
    EXPECT_EQ(zyr_arena_alloc(a, 4000), first);
    EXPECT_EQ(zyr_arena_alloc(a, 4000), second);
    zyr_arena_get_stats(a, &st);
    EXPECT_EQ(st.page_count, 2u);
    zyr_arena_free(a);
}

TEST(JsonArenaTest, PinnedPageSurvivesReset)
{
    zyr_arena_opts_t o = {};
    o.initial_size = 4096;
    o.refcounted = true;
    zyr_arena_t *a = zyr_arena_new_opt(&o);
    zyr_arena_alloc_result_t r;
    ASSERT_TRUE(zyr_arena_alloc_ex(a, 16, &r));
    memcpy(r.ptr, "keep", 5);
    // One reference belongs to the arena and one to the returned block. While the second is held,
    // a reset does not rewind the page; after the unref the next reset does, and the same address
    // is given again.
    EXPECT_EQ(zyr_arena_page_get_refcount(r.page), 2);
    zyr_arena_reset(a);
    EXPECT_NE(zyr_arena_alloc(a, 16), r.ptr);  // contents kept, used mark kept
    EXPECT_STREQ((char *)r.ptr, "keep");
    zyr_arena_page_unref(r.page);
    zyr_arena_reset(a);
    EXPECT_EQ(zyr_arena_alloc(a, 16), r.ptr);
    // Without refcounted no reference can be taken: the call fails and the count reads -1.
    zyr_arena_t *plain = zyr_arena_new(0);
    EXPECT_FALSE(zyr_arena_alloc_ex(plain, 8, &r));
    EXPECT_EQ(zyr_arena_page_get_refcount(plain->first), -1);
    zyr_arena_free(plain);
    zyr_arena_free(a);
}

TEST(JsonArenaTest, ReallocInPlaceAndCopy)
{
    zyr_arena_t *a = zyr_arena_new(4096);
    char *p = (char *)zyr_arena_alloc(a, 16);
    memcpy(p, "0123456789abcde", 16);
    // p is the arena's last block and the page has room, so it grows where it is; the smaller size
    // after it gives a new block instead.
    EXPECT_EQ(zyr_arena_realloc(a, p, 16, 64), p);
    char *q = (char *)zyr_arena_realloc(a, p, 64, 4);
    EXPECT_NE(q, p);
    EXPECT_EQ(memcmp(q, "0123", 4), 0);
    EXPECT_EQ(zyr_arena_realloc(a, p, 16, 0), nullptr);
    char *s = zyr_arena_strndup(a, "abcdef", 3);
    EXPECT_STREQ(s, "abc");
    zyr_arena_free(a);
}

TEST(JsonStringPoolTest, InterningAndGrowth)
{
    zyr_string_pool_t *pool = zyr_string_pool_new(nullptr, 16);
    ASSERT_EQ(pool->bucket_count, 16u);
    const char *a = zyr_string_pool_intern(pool, "alpha");
    EXPECT_EQ(zyr_string_pool_intern(pool, "alpha"), a);
    EXPECT_EQ(pool->hits, 1u);
    // "alpha" and s1 to s12 make 13 strings in 16 buckets; the fourteenth, s13, doubles the
    // buckets without moving the stored texts.
    for (int i = 1; i < 13; i++) zyr_string_pool_intern(pool, ("s" + std::to_string(i)).c_str());
    EXPECT_EQ(pool->string_count, 13u);
    EXPECT_EQ(pool->bucket_count, 16u);
    zyr_string_pool_intern(pool, "s13");
    EXPECT_EQ(pool->bucket_count, 32u);
    EXPECT_EQ(zyr_string_pool_contains(pool, "alpha"), a);
    // The length is given, so the zero byte is part of the text and this string differs from "ab".
    const char *z1 = zyr_string_pool_intern_n(pool, "ab\0c", 4);
    const char *z2 = zyr_string_pool_intern(pool, "ab");
    EXPECT_NE(z1, z2);
    zyr_string_pool_free(pool);

    zyr_arena_t *arena = zyr_arena_new(4096);
    void *mine = zyr_arena_alloc(arena, 64);
    zyr_string_pool_t *borrowed = zyr_string_pool_new(arena, 0);
    EXPECT_EQ(borrowed->bucket_count, 256u);
    zyr_string_pool_intern(borrowed, "x");
    zyr_arena_stats_t before;
    zyr_arena_get_stats(arena, &before);
    // The arena is the caller's and holds another block, so clearing the pool forgets its strings
    // but gives nothing back to the arena.
    zyr_string_pool_clear(borrowed);
    zyr_arena_stats_t after;
    zyr_arena_get_stats(arena, &after);
    EXPECT_EQ(after.used_size, before.used_size);
    EXPECT_EQ(zyr_string_pool_contains(borrowed, "x"), nullptr);
    zyr_string_pool_free(borrowed);
    zyr_arena_free(arena);
    (void)mine;

    zyr_string_pool_t *ts = zyr_string_pool_new_thread_safe(8);
    EXPECT_STREQ(zyr_string_pool_intern(ts, "t"), "t");
    zyr_string_pool_free(ts);
}

TEST(JsonStringRefTest, ScanAndDecode)
{
    zyr_json_string_t r;
    size_t used = 0;
    const char plain[] = "\"abc\",";
    // Six bytes with the comma, of which five are used: the scan stops just after the closing
    // quote.
    ASSERT_TRUE(zyr_json_string_scan_ref(plain, 6, &r, &used));
    EXPECT_EQ(used, 5u);
    EXPECT_EQ(zyr_json_string_get_cstr(&r, nullptr), plain + 1);  // no copy, not terminated
    ASSERT_TRUE(zyr_json_string_scan_ref("\"\"", 2, &r, &used));
    EXPECT_EQ(r.length, 0u);
    EXPECT_EQ(used, 2u);
    EXPECT_FALSE(zyr_json_string_scan_ref("\"", 1, &r, &used));
    EXPECT_FALSE(zyr_json_string_scan_ref("\"ab\\", 4, &r, &used));

    zyr_arena_t *a = zyr_arena_new(0);
    // The surrogate pair becomes one four-byte character, while the lone low surrogate is kept as
    // the three bytes ED B0 80 rather than refused.
    const char esc[] = "\"\\uD83D\\uDE00|\\u00e9|\\uDC00|\\n\\/\"";
    ASSERT_TRUE(zyr_json_string_scan_ref(esc, sizeof(esc) - 1, &r, &used));
    EXPECT_EQ(zyr_json_string_get_cstr(&r, nullptr), nullptr);  // needs an arena
    const char *d = zyr_json_string_get_cstr(&r, a);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(std::string(d, r.decoded_length), "\xF0\x9F\x98\x80|\xC3\xA9|\xED\xB0\x80|\n/");
    EXPECT_EQ(zyr_json_string_get_cstr(&r, a), d);  // cached
    zyr_json_string_free(&r);
    EXPECT_EQ(r.decoded, nullptr);
    const char bad[] = "\"\\x\"";
    // The scan only finds the end of the string; the unknown escape is refused when the text is
    // decoded.
    ASSERT_TRUE(zyr_json_string_scan_ref(bad, 4, &r, &used));
    EXPECT_EQ(zyr_json_string_get_cstr(&r, a), nullptr);
    zyr_arena_free(a);
}

}  // namespace
