// Escaped strings decode the same wherever their escapes fall: plain runs are copied a
// word or sixteen bytes at a time, so escapes at every offset of a block, runs ending
// exactly on a block, short tails and the text after the string are where a copy would slip.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "sdk/core/json/zyr_json.h"
#include "sdk/core/json/zyr_json_iterator.h"

namespace {

// The string first in an array (`rest` the text after it), read through the iterator
// (decoded into the document: *ends_in_nul tells whether a NUL follows the text) and
// through the duplicating reader.
void s_read_both(const std::string &raw, std::string *viewed, std::string *duplicated, const std::string &rest = "",
                 bool *ends_in_nul = nullptr)
{
    const std::string text = "[\"" + raw + "\"" + rest + "]";
    zyr_json_t *h = zyr_json_parse_buffer(text.data(), text.size());
    ASSERT_NE(h, nullptr) << text;
    zyr_json_iterator_t it;
    ASSERT_TRUE(zyr_json_iterator_init(&it, h));
    ASSERT_TRUE(zyr_json_iterator_enter(&it));
    const char *p = nullptr;
    size_t n = 0;
    ASSERT_TRUE(zyr_json_iterator_read_string(&it, &p, &n)) << text;
    *viewed = std::string(p, n);
    if (ends_in_nul) *ends_in_nul = p[n] == '\0';
    size_t dn = 0;
    char *d = zyr_json_iterator_get_string_dup_n(&it, &dn);
    ASSERT_NE(d, nullptr) << text;
    *duplicated = std::string(d, dn);
    free(d);
    zyr_json_object_free(h);
}

}  // namespace

TEST(JsonStringDecode, EscapesAtEveryOffset)
{
    struct esc {
        const char *raw;
        std::string decoded;
    };
    const std::vector<esc> escapes = {{"\\n", "\n"},           {"\\\\", "\\"},          {"\\\"", "\""},
                                      {"\\/", "/"},            {"\\u00e9", "\xC3\xA9"}, {"\\u0000", std::string(1, '\0')},
                                      {"\\ud83d\\ude00", "\xF0\x9F\x98\x80"}};
    for (const esc &e : escapes) {
        for (size_t before = 0; before <= 17; before++) {
            for (size_t after : {0, 1, 7, 8, 9, 15, 16, 17, 31, 32, 33}) {
                std::string raw, want;
                for (size_t k = 0; k < before; k++) raw += (char)('a' + k % 26);
                want = raw;
                raw += e.raw;
                want += e.decoded;
                // A second escape right behind a word's worth of plain bytes.
                for (size_t k = 0; k < after; k++) raw += (char)('A' + k % 26), want += (char)('A' + k % 26);
                raw += "\\t";
                want += "\t";
                std::string viewed, duplicated;
                s_read_both(raw, &viewed, &duplicated);
                EXPECT_EQ(viewed, want) << raw;
                EXPECT_EQ(duplicated, want) << raw;
            }
        }
    }
}

TEST(JsonStringDecode, LongPlainRunsAndMultiByteText)
{
    // Runs of 8k - 1, 8k and 8k + 1 bytes between escapes, with UTF-8 text in the runs.
    for (size_t run : {7, 8, 9, 15, 16, 17, 63, 64, 65}) {
        std::string chunk;
        while (chunk.size() < run) chunk += chunk.size() % 5 == 4 ? 'x' : (char)('0' + chunk.size() % 10);
        const std::string utf = "caf\xC3\xA9";
        const std::string raw = chunk + "\\n" + utf + chunk + "\\u00fc" + chunk;
        const std::string want = chunk + "\n" + utf + chunk + "\xC3\xBC" + chunk;
        std::string viewed, duplicated;
        s_read_both(raw, &viewed, &duplicated);
        EXPECT_EQ(viewed, want) << run;
        EXPECT_EQ(duplicated, want) << run;
    }
}

TEST(JsonStringDecode, RunsOfEscapesInOneBlock)
{
    // Escapes one after another and a byte or a few apart, several in one 16-byte block and
    // across its edge, an escaped backslash before a quote or another backslash, and a
    // Unicode escape among them (which the general decode takes over), with plain tails of
    // every length.
    struct part {
        const char *raw, *decoded;
    };
    const part parts[] = {{"\\\"", "\""}, {"\\\\", "\\"}, {"\\n", "\n"}, {"\\/", "/"}, {"a", "a"},
                          {"bc", "bc"},     {" ", " "},       {"\\u00e9", "\xC3\xA9"}, {"\\\\\\\"", "\\\""}};
    uint32_t x = 2026;
    for (int k = 0; k < 3000; k++) {
        std::string raw, want;
        for (int n = (int)(x % 24); n >= 0; n--) {
            x = x * 1103515245u + 12345u;
            const part &p = parts[(x >> 16) % (k % 3 ? 7 : 9)];
            raw += p.raw;
            want += p.decoded;
        }
        for (size_t t = 0; t < (size_t)(k % 19); t++) raw += 'z', want += 'z';
        std::string viewed, duplicated;
        s_read_both(raw, &viewed, &duplicated, k % 2 ? ", \"after\\\"\"" : "");
        ASSERT_EQ(viewed, want) << raw;
        ASSERT_EQ(duplicated, want) << raw;
    }
}

TEST(JsonStringDecode, ReadStringTellsEveryEntryApart)
{
    // Plain strings around the longest length a tape entry measures (longer ones are found
    // from the text), an escaped one, and every other kind of entry, which reads no string.
    const size_t measured = 0x7FFFFF;
    const std::vector<std::string> plain = {"", "a", std::string(measured - 1, 'x'), std::string(measured, 'y'),
                                            std::string(measured + 1, 'z')};
    std::string text = "[";
    for (const std::string &s : plain) text += "\"" + s + "\",";
    text += "\"q\\\"q\",1,-2,1.5,1e3,true,false,null,[],{},[\"in\"],{\"k\":\"v\"}]";
    zyr_json_t *h = zyr_json_parse_buffer(text.data(), text.size());
    ASSERT_NE(h, nullptr);
    zyr_json_iterator_t it;
    ASSERT_TRUE(zyr_json_iterator_init(&it, h));
    ASSERT_TRUE(zyr_json_iterator_enter(&it));
    std::vector<std::string> want = plain;
    want.push_back("q\"q");
    for (size_t k = 0; k < want.size(); k++) {
        const char *p = nullptr;
        size_t n = 0;
        ASSERT_TRUE(zyr_json_iterator_read_string(&it, &p, &n)) << k;
        EXPECT_EQ(n, want[k].size()) << k;
        EXPECT_TRUE(std::string(p, n) == want[k]) << k;
        ASSERT_TRUE(zyr_json_iterator_next(&it));
    }
    for (int k = 0; !zyr_json_iterator_at_end(&it); k++) {
        const char *p = "unset";
        size_t n = 99;
        EXPECT_FALSE(zyr_json_iterator_read_string(&it, &p, &n)) << k;
        EXPECT_STREQ(p, "unset") << k;
        EXPECT_EQ(n, 99u) << k;
        if (!zyr_json_iterator_next(&it)) break;
    }
    zyr_json_object_free(h);
}

TEST(JsonStringDecode, TextAfterTheStringStaysOutOfIt)
{
    // The document read sixteen bytes at a time may look past a string's closing quote: the
    // backslashes and quotes that follow it (in the next string) belong to no decoded text,
    // and the decoded text ends in a NUL.
    // Escapes of each kind at every offset of the first string's last block, the string
    // ending at every offset of a block.
    const std::string tail = "\\\\\\\\\\\\\\\\\\\\\\\\\\\\\\\\";
    for (const char *esc : {"\\\"", "\\u00e9", "\\n\\u0041\\t"}) {
        const std::string decoded = esc[1] == '"' ? "\"" : esc[2] == '0' ? "\xC3\xA9" : "\nA\t";
        for (size_t before = 0; before <= 33; before++) {
            for (size_t after = 0; after <= 17; after++) {
                std::string raw, want;
                for (size_t k = 0; k < before; k++) raw += (char)('a' + k % 26);
                want = raw;
                raw += esc;
                want += decoded;
                for (size_t k = 0; k < after; k++) raw += (char)('0' + k % 10), want += (char)('0' + k % 10);
                std::string viewed, duplicated;
                bool ends_in_nul = false;
                s_read_both(raw, &viewed, &duplicated, ",\"" + tail + "\"", &ends_in_nul);
                EXPECT_EQ(viewed, want) << raw;
                EXPECT_EQ(duplicated, want) << raw;
                EXPECT_TRUE(ends_in_nul) << raw;
            }
        }
    }
}
