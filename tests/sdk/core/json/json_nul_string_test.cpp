// Strings holding an escaped NUL ("\u0000") stay whole through every reader and the
// writer of parsed documents: lengths come from decoding, never from the terminator.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "sdk/core/json/zyr_json.h"
#include "sdk/core/json/zyr_json_iterator.h"

namespace {

std::string s_written(const std::string &text)
{
    zyr_json_t *h = zyr_json_parse_buffer(text.c_str(), text.size());
    if (!h) return "<parse failed>";
    char *out = zyr_json_to_string(h);
    std::string r = out ? out : "<write failed>";
    free(out);
    zyr_json_object_free(h);
    return r;
}

}  // namespace

TEST(JsonNulString, ReadersKeepBytesAfterEscapedNul)
{
    const std::string text = R"(["a\u0000b", "plain"])";
    zyr_json_t *h = zyr_json_parse_buffer(text.c_str(), text.size());
    ASSERT_NE(h, nullptr);
    size_t len = 0;
    const char *s = zyr_json_array_get_string_n(h, 0, &len);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(std::string(s, len), std::string("a\0b", 3));
    // A second read comes from the document's cache and must agree.
    s = zyr_json_array_get_string_n(h, 0, &len);
    EXPECT_EQ(len, 3u);

    zyr_json_t *elem = zyr_json_array_get_idx(h, 0);
    ASSERT_NE(elem, nullptr);
    zyr_json_iterator_t *it = zyr_json_iterator_new(elem);
    ASSERT_NE(it, nullptr);
    size_t dlen = 0;
    char *dup = zyr_json_iterator_get_string_dup_n(it, &dlen);
    ASSERT_NE(dup, nullptr);
    EXPECT_EQ(std::string(dup, dlen), std::string("a\0b", 3));
    free(dup);
    zyr_json_iterator_free(it);
    zyr_json_object_free(elem);
    zyr_json_object_free(h);
}

TEST(JsonNulString, KeyLookupComparesWholeDecodedKey)
{
    // The key "a\0b" must not answer a look-up of "a".
    const std::string text = R"({"a\u0000b": 1})";
    zyr_json_t *h = zyr_json_parse_buffer(text.c_str(), text.size());
    ASSERT_NE(h, nullptr);
    zyr_json_t *v = nullptr;
    EXPECT_FALSE(zyr_json_object_get_ex(h, "a", &v));
    zyr_json_object_free(h);
}

TEST(JsonNulString, WriterKeepsWholeStrings)
{
    EXPECT_EQ(s_written(R"({"foo\u0000bar": 42})"), R"({"foo\u0000bar":42})");
    EXPECT_EQ(s_written(R"(["a\u0000b\n"])"), R"(["a\u0000b\n"])");
}
