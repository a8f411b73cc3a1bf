// Value nodes, the stage-2 reference builder, and building and changing documents.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

#include "sdk/core/json/zyr_json.h"
#include "sdk/core/json/zyr_json_stage1.h"
#include "sdk/core/json/zyr_json_value.h"
#include "sdk/core/zyr_math_types.h"

namespace {

// Appends a new value; the array owns the node, the caller still releases its handle.
void add_item(zyr_json_t *array, zyr_json_t *item)
{
    ASSERT_EQ(zyr_json_array_add(array, item), 0);
    zyr_json_object_free(item);
}

// Serializes through a heap buffer that the caller must release with free. A null result becomes
// "<null>", which no JSON value prints as, so a failed write can't pass for the JSON text null.
std::string text_of(zyr_json_t *h)
{
    char *s = zyr_json_to_string(h);
    std::string r = s ? s : "<null>";
    free(s);
    return r;
}

TEST(JsonValueTest, NodeLayout)
{
    // 2147483647 is the largest signed 32-bit integer, so it sits in lo with no flags. One more,
    // 2147483648, no longer fits there and the node is marked as using heap storage.
    zyr_json_value_t *small = zyr_json_value_v2_create_int(2147483647);
    EXPECT_EQ(small->flags, 0);
    EXPECT_EQ((int32_t)small->lo, 2147483647);
    zyr_json_value_t *big = zyr_json_value_v2_create_int(2147483648LL);
    EXPECT_EQ(big->flags, ZYR_JSON_FLAG_HEAP);
    zyr_json_value_t *d = zyr_json_value_v2_create_double(1.5);
    // Type and flags are read here as one raw 16-bit number, which pins the bytes in memory and
    // not just the field values. memcpy does this without breaking aliasing rules.
    uint16_t tf;
    memcpy(&tf, d, 2);
    EXPECT_EQ(tf, 0x4002);
    EXPECT_EQ(sizeof(zyr_json_value_t), 8u);
    zyr_json_value_v2_free(small);
    zyr_json_value_v2_free(big);
    zyr_json_value_v2_free(d);
    EXPECT_EQ(zyr_json_value_v2_create_string(nullptr, 1), nullptr);
    EXPECT_EQ(zyr_json_array_v2_get(nullptr, 0), nullptr);

    zyr_json_value_t *o = zyr_json_value_v2_create_object();
    zyr_json_value_t *one = zyr_json_value_v2_create_int(1), *two = zyr_json_value_v2_create_int(2);
    EXPECT_TRUE(zyr_json_object_v2_add(o, "a", one));
    EXPECT_FALSE(zyr_json_object_v2_add(o, "a", two));  // duplicate: caller keeps `two`
    // Comparing pointers shows that the object holds the very node passed in, and that the refused
    // duplicate did not replace it.
    EXPECT_EQ(zyr_json_object_v2_get(o, "a"), one);
    zyr_json_value_v2_free(two);
    zyr_json_value_t *arr = zyr_json_value_v2_create_array();
    for (int i = 0; i < 20; i++) ASSERT_TRUE(zyr_json_array_v2_add(arr, zyr_json_value_v2_create_int(i)));
    ASSERT_TRUE(zyr_json_object_v2_add(o, "list", arr));
    char *s = zyr_json_value_serialize(o);
    EXPECT_STREQ(s, "{\"a\":1,\"list\":[0,1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17,18,19]}");
    free(s);
    // A successful add hands the node over, so `one`, `arr` and its twenty integers go with the
    // object. Only the refused `two` needed its own free.
    zyr_json_value_v2_free(o);
}

// Runs both stages over one text and keeps the outcome for the test to inspect. rc stays -1 and s2
// stays null when the scan fails or the builder can't be created, so a test must check rc before
// it follows s2.
struct Build {
    zyr_json_stage1_t *s1;
    zyr_json_stage2_t *s2 = nullptr;
    int rc = -1;
    explicit Build(const std::string &t)
    {
        s1 = zyr_json_stage1_create((const uint8_t *)t.data(), t.size());
        if (zyr_json_stage1_run_ref(s1)) return;
        // Brackets are paired after the scan and before the builder is created. An unclosed "[1"
        // therefore ends with a null s2 and not with a stage-2 error code.
        zyr_json_detail::pair_brackets(s1);
        s2 = zyr_json_stage2_new(s1);
        if (s2) rc = zyr_json_stage2_run(s2);
    }
    ~Build()
    {
        // Stage 2 was built from s1, so it is released first. s2 is null here for texts that never
        // reached the builder.
        zyr_json_stage2_free(s2);
        zyr_json_stage1_free(s1);
    }
};

TEST(JsonStage2Test, ContainerReferencesKeepWholeAddress)
{
    Build b("{\"k\":[[1,2],[\"x\"]],\"n\":null}");
    ASSERT_EQ(b.rc, 0);
    // References are chained by index: root_ref picks an entry in refs, and for a container that
    // entry's lo picks an entry in containers. hi repeats the member count, 2 for this root.
    const zyr_json_value_t &root = b.s2->refs[b.s2->root_ref];
    ASSERT_EQ(root.type, ZYR_JSON_TYPE_OBJECT);
    EXPECT_EQ(root.hi, 2);
    const zyr_json_stage2_container_t &obj = b.s2->containers[root.lo];
    ASSERT_EQ(obj.count, 2u);
    // An object's members alternate key and value while count counts pairs. Here slot 0 is "k",
    // slot 1 its array, slot 2 "n" and slot 3 the null. An array uses one slot per element.
    const zyr_json_value_t &key = b.s2->refs[obj.members[0]];
    EXPECT_EQ(key.type, ZYR_JSON_TYPE_STRING);
    EXPECT_EQ(key.lo, 2u);  // first content byte of "k"
    const zyr_json_value_t &outer = b.s2->refs[obj.members[1]];
    ASSERT_EQ(outer.type, ZYR_JSON_TYPE_ARRAY);
    const zyr_json_stage2_container_t &arr = b.s2->containers[outer.lo];
    ASSERT_EQ(arr.count, 2u);
    const zyr_json_value_t &inner = b.s2->refs[arr.members[0]];
    EXPECT_EQ(b.s2->containers[inner.lo].count, 2u);
    EXPECT_EQ(b.s2->refs[obj.members[3]].type, ZYR_JSON_TYPE_NULL);
    zyr_json_value_t *r = zyr_json_stage2_get_root(b.s2);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->type, ZYR_JSON_TYPE_OBJECT);
    size_t objects = 0, arrays = 0;
    // Statistics that aren't wanted may be passed as null. The three arrays are the outer one,
    // [1,2] and ["x"].
    zyr_json_stage2_get_stats(b.s2, &objects, &arrays, nullptr, nullptr);
    EXPECT_EQ(objects, 1u);
    EXPECT_EQ(arrays, 3u);
}

TEST(JsonStage2Test, ErrorsAndClasses)
{
    EXPECT_EQ(Build("1 2").rc, ZYR_JSON_STAGE2_ERROR_UNEXPECTED_TOKEN);
    EXPECT_EQ(Build("{1:2}").rc, ZYR_JSON_STAGE2_ERROR_UNEXPECTED_TOKEN);
    EXPECT_EQ(Build("[1,]").rc, ZYR_JSON_STAGE2_ERROR_UNEXPECTED_TOKEN);
    EXPECT_EQ(Build("{\"a\" 1}").rc, ZYR_JSON_STAGE2_ERROR_MISSING_COLON);
    EXPECT_EQ(Build("[1").s2, nullptr);  // unpaired: the scanner carries the error
    // A number may have at most 255 characters: 255 digits build, 256 are refused as an invalid
    // number.
    EXPECT_EQ(Build("[" + std::string(255, '7') + "]").rc, 0);
    EXPECT_EQ(Build("[" + std::string(256, '7') + "]").rc, ZYR_JSON_STAGE2_ERROR_INVALID_NUMBER);
    // The array closes at offset 2 and a space follows at 3, so the leftover "{" is at offset 4.
    Build trailing("[1] {}");
    EXPECT_EQ(trailing.rc, ZYR_JSON_STAGE2_ERROR_UNEXPECTED_TOKEN);
    EXPECT_EQ(trailing.s2->error_position, 4u);  // offset of the first entry left over
    std::string longstr = "\"" + std::string(70000, 'a') + "\"";
    Build ls(longstr);
    ASSERT_EQ(ls.rc, 0);
    // hi is 16 bits wide, so the length 70000 is capped at 65535. The long flag tells a reader
    // that hi is not the real length.
    EXPECT_EQ(ls.s2->refs[0].hi, 65535);
    EXPECT_EQ(ls.s2->refs[0].flags & ZYR_JSON_REF_LONG, ZYR_JSON_REF_LONG);

    auto cls = [](const std::string &t) {
        Build b(t);
        return b.s2 ? (int)b.s2->size_class : -1;
    };
    // "[1" gives two entries, each ",1" two more and "]" the last: 2 + 19 * 2 + 1 = 41. The next
    // text reaches 61 the same way.
    std::string tiny = "[1";
    for (int i = 0; i < 19; i++) tiny += ",1";
    tiny += "]";  // 41 entries
    std::string small = "[1";
    for (int i = 0; i < 29; i++) small += ",1";
    small += "]";  // 61 entries
    EXPECT_EQ(cls(tiny), ZYR_JSON_SIZE_TINY);
    EXPECT_EQ(cls(small), ZYR_JSON_SIZE_SMALL);
    // This text has only a handful of entries but over 5000 bytes, so the class depends on text
    // length as well as entry count.
    EXPECT_EQ(cls("[\"" + std::string(5000, 'x') + "\"]"), ZYR_JSON_SIZE_LARGE);
    EXPECT_STREQ(zyr_json_stage2_error_to_string(11), "Duplicate key");
    EXPECT_STREQ(zyr_json_stage2_error_to_string(12), "Unknown error");
}

TEST(JsonBuildTest, MembersAddSetDelete)
{
    zyr_json_t *o = zyr_json_object_new();
    EXPECT_EQ(zyr_json_object_add_int(o, "a", 1), 0);
    EXPECT_EQ(zyr_json_object_add_int(o, "a", 2), -1);  // duplicate
    EXPECT_EQ(zyr_json_object_get_int(o, "a"), 1);
    EXPECT_EQ(zyr_json_object_set_int(o, "a", 3), 0);
    EXPECT_EQ(zyr_json_object_get_int(o, "a"), 3);
    // A null string is stored as JSON null and counts as success.
    EXPECT_EQ(zyr_json_object_add_string(o, "nul", nullptr), 0);
    // The length wins over the terminator, so 4 keeps "hell". A negative length is refused and
    // adds nothing.
    EXPECT_EQ(zyr_json_object_add_string_len(o, "s", "hello", 4), 0);
    EXPECT_EQ(zyr_json_object_add_string_len(o, "bad", "x", -1), -1);
    EXPECT_EQ(zyr_json_object_add_bool(o, "b", 7), 0);
    // Doubles are written with 17 significant digits, enough to read back the same value, hence
    // 0.10000000000000001 in the text below.
    EXPECT_EQ(zyr_json_object_add_double(o, "d", 0.1), 0);
    EXPECT_EQ(zyr_json_object_add_null(o, "z"), 0);
    zyr_json_t *inner = zyr_json_array_new();
    add_item(inner, zyr_json_object_new_int(5));
    EXPECT_EQ(zyr_json_object_add_array(o, "arr", inner), 0);
    zyr_json_object_free(inner);  // the object owns the array now
    EXPECT_EQ(text_of(o), "{\"a\":3,\"nul\":null,\"s\":\"hell\",\"b\":true,\"d\":0.10000000000000001,\"z\":null,\"arr\":[5]}");
    EXPECT_EQ(zyr_json_object_del(o, "nul"), 0);
    EXPECT_EQ(zyr_json_object_del(o, "nul"), -1);
    // Seven adds of distinct keys succeeded and "nul" was deleted, which leaves six.
    EXPECT_EQ(zyr_json_object_length(o), 6u);
    EXPECT_TRUE(zyr_json_object_has_key(o, "arr"));
    size_t n = 0;
    EXPECT_STREQ(zyr_json_object_get_string_n(o, "s", &n), "hell");
    EXPECT_EQ(n, 4u);
    zyr_json_object_free(o);
}

TEST(JsonBuildTest, WideNumbersAreKeptAndWrittenExactly)
{
    zyr_json_t *o = zyr_json_object_new();
    EXPECT_EQ(zyr_json_object_add_uint64(o, "max", UINT64_MAX), 0);
    EXPECT_EQ(zyr_json_object_add_uint64(o, "small", 5), 0);
    // 2^63 is one more than the largest int64, so it would turn negative if it were stored signed.
    EXPECT_EQ(zyr_json_object_add_nanotime(o, "t", 9223372036854775808ULL), 0);
    // The first field is the high half, weighted by 2^128, so 2^72 there stands for 2^200.
    uint256_t amount = {(uint128_t)1 << 72, 7};  // 2^200 + 7
    EXPECT_EQ(zyr_json_object_add_uint256(o, "amount", &amount), 0);
    uint256_t back = uint256_0;
    EXPECT_EQ(zyr_json_object_get_uint256(o, "amount", &back), 0);
    EXPECT_TRUE(back.hi == amount.hi && back.lo == amount.lo);
    // In a built object, decimal text can also be read as a 256-bit number. 10^21 is too big for a
    // 64-bit literal, so the expected value is a 128-bit product.
    EXPECT_EQ(zyr_json_object_add_string(o, "text", "1000000000000000000000"), 0);
    EXPECT_EQ(zyr_json_object_get_uint256(o, "text", &back), 0);
    EXPECT_TRUE(back.hi == 0 && back.lo == (uint128_t)1000000000000000000ULL * 1000);
    // A member stored as a plain 64-bit integer is not widened, even though 5 would fit.
    EXPECT_EQ(zyr_json_object_get_uint256(o, "small", &back), -1);
    zyr_json_object_del(o, "text");
    EXPECT_EQ(zyr_json_object_get_uint64(o, "max"), UINT64_MAX);
    EXPECT_EQ(zyr_json_object_get_uint64(o, "amount"), 0u);  // 2^200 + 7 has no 64-bit reading
    zyr_json_t *v = nullptr;
    ASSERT_TRUE(zyr_json_object_get_ex(o, "max", &v));
    EXPECT_EQ(zyr_json_get_type(v), ZYR_JSON_TYPE_UINT64);
    zyr_json_object_free(v);
    EXPECT_EQ(text_of(o), "{\"max\":18446744073709551615,\"small\":5,\"t\":9223372036854775808,"
                          "\"amount\":1606938044258990275541962092341162602522202993782792835301383}");
    zyr_json_object_free(o);
    zyr_json_t *parsed = zyr_json_parse_string("{\"amount\":\"5\"}");
    EXPECT_EQ(zyr_json_object_get_uint256(parsed, "amount", &back), -1);  // parsed: read the text instead
    zyr_json_object_free(parsed);
    zyr_json_t *max = zyr_json_object_new_uint64(UINT64_MAX);  // kept exactly, not as -1
    EXPECT_EQ(zyr_json_get_uint64(max), UINT64_MAX);
    EXPECT_EQ(zyr_json_get_int64(max), 0);  // beyond int64: refused
    EXPECT_EQ(text_of(max), "18446744073709551615");
    zyr_json_object_free(max);
}

// The sign of the difference gives the order; the small values sorted here keep it within int.
int s_cmp_int(zyr_json_t *a, zyr_json_t *b)
{
    static int calls = 0;
    calls++;
    return (int)(zyr_json_get_int64(a) - zyr_json_get_int64(b));
}

TEST(JsonBuildTest, ArrayInsertDeleteSort)
{
    zyr_json_t *a = zyr_json_array_new();
    for (int v : {3, 1, 2}) add_item(a, zyr_json_object_new_int(v));
    EXPECT_EQ(zyr_json_array_sort(a, s_cmp_int), 0);
    EXPECT_EQ(text_of(a), "[1,2,3]");
    // An index past the end appends: position 10 in a three-element array puts 9 last.
    EXPECT_EQ(zyr_json_array_insert_int(a, 10, 9), 0);
    EXPECT_EQ(zyr_json_array_insert_string(a, 0, "first"), 0);
    // Unlike adding a null string to an object, inserting one into an array is refused.
    EXPECT_EQ(zyr_json_array_insert_string(a, 0, nullptr), -1);
    EXPECT_EQ(text_of(a), "[\"first\",1,2,3,9]");
    for (int i = 0; i < 20; i++) ASSERT_EQ(zyr_json_array_insert_bool(a, 1, i & 1), 0);  // grows past 8 and 16
    EXPECT_EQ(zyr_json_array_length(a), 25u);
    // The count is cut to what exists: 24 elements follow index 1, so asking for 100 removes those
    // and keeps "first".
    EXPECT_EQ(zyr_json_array_del_idx(a, 1, 100), 0);
    EXPECT_EQ(text_of(a), "[\"first\"]");
    // A count of zero is refused, and so is an index equal to the length.
    EXPECT_EQ(zyr_json_array_del_idx(a, 0, 0), -1);
    EXPECT_EQ(zyr_json_array_del_idx(a, 1, 1), -1);
    zyr_json_object_free(a);
}

TEST(JsonBuildTest, ParsedDocumentsAreReadOnly)
{
    zyr_json_t *p = zyr_json_parse_string("{\"a\":[1]}");
    ASSERT_NE(p, nullptr);
    zyr_json_t *arr = zyr_json_object_get_array(p, "a");
    zyr_json_t *val = zyr_json_object_new_int(1);
    EXPECT_EQ(zyr_json_object_add_string(p, "b", "x"), -1);
    EXPECT_EQ(zyr_json_object_add_int(p, "b", 1), -1);
    EXPECT_EQ(zyr_json_object_set_string(p, "a", "x"), -1);
    EXPECT_EQ(zyr_json_object_add_object(p, "b", val), -1);
    EXPECT_EQ(zyr_json_object_del(p, "a"), -1);
    EXPECT_EQ(zyr_json_array_add(arr, val), -1);
    EXPECT_EQ(zyr_json_array_insert_int(arr, 0, 1), -1);
    EXPECT_EQ(zyr_json_array_del_idx(arr, 0, 1), -1);
    EXPECT_EQ(zyr_json_array_sort(arr, s_cmp_int), -1);
    EXPECT_EQ(text_of(p), "{\"a\":[1]}");
    // Every attempt to add val was refused, so it still belongs to the test.
    zyr_json_object_free(val);
    zyr_json_object_free(arr);
    zyr_json_object_free(p);
}

TEST(JsonBuildTest, ANodeHasOneOwner)
{
    zyr_json_t *a = zyr_json_array_new(), *b = zyr_json_array_new();
    zyr_json_t *item = zyr_json_object_new_int(1);
    ASSERT_EQ(zyr_json_array_add(a, item), 0);
    EXPECT_EQ(zyr_json_array_add(b, item), -1);  // already owned by a
    // A second handle to the same node changes nothing, because ownership belongs to the node and
    // not to the handle.
    zyr_json_t *borrowed = zyr_json_array_get_idx(a, 0);
    EXPECT_EQ(zyr_json_array_insert_object(b, 0, borrowed), -1);
    EXPECT_EQ(zyr_json_array_add(a, a), -1);
    zyr_json_object_free(borrowed);
    zyr_json_object_free(item);
    // A tree never takes in one of its own ancestors: the cycle would never be freed and
    // writing it would recurse without end.
    zyr_json_t *root = zyr_json_object_new(), *child = zyr_json_array_new(), *leaf = zyr_json_object_new();
    ASSERT_EQ(zyr_json_object_add_array(root, "c", child), 0);
    ASSERT_EQ(zyr_json_array_add(child, leaf), 0);
    EXPECT_EQ(zyr_json_array_add(child, root), -1);
    EXPECT_EQ(zyr_json_array_insert_object(child, 0, root), -1);
    // root is two levels above leaf, so the check must climb the whole parent chain and not just
    // compare the direct parent.
    EXPECT_EQ(zyr_json_object_add_object(leaf, "up", root), -1);
    zyr_json_t *other = zyr_json_object_new();
    EXPECT_EQ(zyr_json_object_add_object(leaf, "o", other), 0);  // a separate tree still goes in
    EXPECT_EQ(text_of(root), "{\"c\":[{\"o\":{}}]}");
    // Being owned by a tree does not use up a handle, so each one is still released once.
    for (zyr_json_t *h : {other, leaf, child, root}) zyr_json_object_free(h);
    // JSON has no NaN, so the value is written as null.
    zyr_json_t *nan = zyr_json_object_new_double(NAN);
    EXPECT_EQ(text_of(nan), "null");
    zyr_json_object_free(nan);
    zyr_json_object_free(b);
    zyr_json_object_free(a);
}

TEST(JsonBuildTest, BorrowedHandlesKeepTheirParentAlive)
{
    zyr_json_t *o = zyr_json_object_new();
    zyr_json_object_add_string(o, "k", "v");
    zyr_json_t *v = nullptr;
    ASSERT_TRUE(zyr_json_object_get_ex(o, "k", &v));
    zyr_json_object_free(o);  // v still holds a reference
    // The string is read after the object's own handle is gone, so the reference held by v must
    // keep the parent's storage alive until v is released.
    EXPECT_STREQ(zyr_json_get_string(v), "v");
    zyr_json_object_free(v);
}

}  // namespace
