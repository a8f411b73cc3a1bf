// Text that is not UTF-8 inside a JSON string is refused with a clear error on every scan
// path (bytes, SSE2 blocks, AVX2 blocks, and the staged parse behind each processor
// choice), wherever the bad bytes fall against the 64-byte blocks; well-formed UTF-8 of
// every length and at every boundary of the ranges is taken and read back unchanged.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "sdk/core/json/zyr_json.h"
#include "sdk/core/json/zyr_json_encoding.h"
#include "sdk/core/json/zyr_json_parse_fast.h"
#include "sdk/core/json/zyr_json_stage1.h"

namespace {

struct Case {
    const char *name;
    std::string bytes;
};

const std::vector<Case> &bad_cases()
{
    static const std::vector<Case> cases = {
        {"lone continuation 80", "\x80"},
        {"lone continuation BF between letters", "a\xBF" "b"},
        {"two continuations after a complete character", "\xC3\xA9\x80"},
        {"byte FF", "\xFF"},
        {"byte FE", "x\xFE"},
        {"overlong 2 bytes C0 AF", "\xC0\xAF"},
        {"overlong 2 bytes C1 BF", "\xC1\xBF"},
        {"overlong 3 bytes E0 80 AF", "\xE0\x80\xAF"},
        {"overlong 3 bytes E0 9F BF", "\xE0\x9F\xBF"},
        {"overlong 4 bytes F0 80 80 AF", "\xF0\x80\x80\xAF"},
        {"overlong 4 bytes F0 8F BF BF", "\xF0\x8F\xBF\xBF"},
        {"overlong 5 bytes F8 80 80 80 AF", "\xF8\x80\x80\x80\xAF"},
        {"overlong 6 bytes FC 80 80 80 80 AF", "\xFC\x80\x80\x80\x80\xAF"},
        {"truncated 2-byte sequence", "\xC3"},
        {"truncated 3-byte sequence", "\xE2\x82"},
        {"truncated 4-byte sequence", "\xF0\x9F\x98"},
        {"truncated sequence before a letter", "\xE2\x82x"},
        {"encoded high surrogate ED A0 80", "\xED\xA0\x80"},
        {"encoded low surrogate ED BF BF", "\xED\xBF\xBF"},
        {"above U+10FFFF F4 90 80 80", "\xF4\x90\x80\x80"},
        {"above U+10FFFF F5 80 80 80", "\xF5\x80\x80\x80"},
        {"above U+10FFFF F7 BF BF BF", "\xF7\xBF\xBF\xBF"},
        {"Latin-1 text", "caf\xE9 cr\xE8me br\xFBl\xE9" "e"},
        {"Latin-1 text with a lead-like byte", "Gr\xFC\xDF" "e"},
    };
    return cases;
}

const std::vector<Case> &good_cases()
{
    static const std::vector<Case> cases = {
        {"U+0080", "\xC2\x80"},           {"U+07FF", "\xDF\xBF"},
        {"U+0800", "\xE0\xA0\x80"},       {"U+D7FF", "\xED\x9F\xBF"},
        {"U+E000", "\xEE\x80\x80"},       {"U+FFFF", "\xEF\xBF\xBF"},
        {"U+10000", "\xF0\x90\x80\x80"},  {"U+10FFFF", "\xF4\x8F\xBF\xBF"},
        {"mixed text", "Dunmoor \xE2\x82\xAC 12 \xF0\x9F\x98\x80 caf\xC3\xA9"},
    };
    return cases;
}

// Documents with the bytes inside a string: a value, a key, and a value of a pretty
// printed document, each preceded by a run of `pad` letters so that the bytes fall at
// every place of a 64-byte block and across two blocks.
std::vector<std::string> documents(const std::string &bytes, size_t pad)
{
    const std::string run(pad, 'a');
    return {
        "[\"" + run + bytes + "\",1]",
        "{\"" + run + bytes + "\":\"ZORB\"}",
        "{\n  \"ticker\": \"ZORB\",\n  \"note\": \"" + run + bytes + "\",\n  \"amount\": 5\n}\n",
    };
}

bool fast_accepts(const std::string &t, int path)
{
    uint64_t *tape = nullptr;
    size_t n = 0;
    bool ok = zyr_json_detail::parse_fast((const uint8_t *)t.data(), t.size(), &tape, &n, path);
    free(tape);
    return ok;
}

class JsonUtf8Test : public ::testing::Test {
protected:
    void TearDown() override { zyr_cpu_arch_set(ZYR_CPU_ARCH_AUTO); }
    // The processor choices the staged parse can take here.
    static std::vector<zyr_cpu_arch_t> arches()
    {
        std::vector<zyr_cpu_arch_t> out;
        for (zyr_cpu_arch_t a : {ZYR_CPU_ARCH_REFERENCE, ZYR_CPU_ARCH_SSE2, ZYR_CPU_ARCH_AVX2, ZYR_CPU_ARCH_AVX512})
            if (zyr_cpu_arch_is_available(a)) out.push_back(a);
        return out;
    }
};

TEST_F(JsonUtf8Test, MalformedUtf8InAStringIsRefusedOnEveryPath)
{
    for (const Case &c : bad_cases()) {
        for (size_t pad = 0; pad < 70; pad++) {
            for (const std::string &t : documents(c.bytes, pad)) {
                for (int path : {0, 1, 2, 3, 4, 5}) ASSERT_FALSE(fast_accepts(t, path)) << c.name << ", path " << path << ", pad " << pad;
                for (zyr_cpu_arch_t a : arches()) {
                    ASSERT_EQ(zyr_cpu_arch_set(a), 0);
                    zyr_json_t *h = zyr_json_parse_buffer(t.data(), t.size());
                    EXPECT_EQ(h, nullptr) << c.name << ", " << zyr_cpu_arch_get_name(a) << ", pad " << pad;
                    zyr_json_object_free(h);
                    ASSERT_NE(strstr(zyr_json_get_last_error(), "Invalid UTF-8 in string"), nullptr)
                        << c.name << ": " << zyr_json_get_last_error();
                }
            }
        }
    }
}

TEST_F(JsonUtf8Test, TheErrorNamesTheFaultAndWhereItIs)
{
    struct Want {
        std::string text;
        const char *error;
    } wants[] = {
        {"[\"ab\xFF\"]", "Invalid UTF-8 in string at position 1: a byte that starts no character (byte 0xFF at position 4)"},
        {"[\"\xC0\xAF\"]", "Invalid UTF-8 in string at position 1: an overlong form (byte 0xC0 at position 2)"},
        {"{\"k\":\"\xE2\x82\"}", "Invalid UTF-8 in string at position 5: a sequence cut short (byte 0xE2 at position 6)"},
        {"[\"\xED\xA0\x80\"]", "Invalid UTF-8 in string at position 1: an encoded UTF-16 surrogate (byte 0xED at position 2)"},
        {"[\"\xF4\x90\x80\x80\"]", "Invalid UTF-8 in string at position 1: a code point above U+10FFFF (byte 0xF4 at position 2)"},
    };
    for (const Want &w : wants) {
        zyr_json_t *h = zyr_json_parse_buffer(w.text.data(), w.text.size());
        EXPECT_EQ(h, nullptr);
        zyr_json_object_free(h);
        EXPECT_STREQ(zyr_json_get_last_error(), w.error);
    }
}

TEST_F(JsonUtf8Test, WellFormedUtf8IsTakenAndReadBackUnchanged)
{
    for (const Case &c : good_cases()) {
        for (size_t pad = 0; pad < 70; pad++) {
            const std::string run(pad, 'a');
            const std::string t = "{\"note\":\"" + run + c.bytes + "\",\"" + c.bytes + "\":[\"" + c.bytes + "\"]}";
            for (int path : {0, 1, 2, 3, 4, 5}) ASSERT_TRUE(fast_accepts(t, path)) << c.name << ", path " << path << ", pad " << pad;
            for (zyr_cpu_arch_t a : arches()) {
                ASSERT_EQ(zyr_cpu_arch_set(a), 0);
                zyr_json_t *h = zyr_json_parse_buffer(t.data(), t.size());
                ASSERT_NE(h, nullptr) << c.name << ": " << zyr_json_get_last_error();
                const char *note = zyr_json_object_get_string(h, "note");
                ASSERT_NE(note, nullptr);
                EXPECT_EQ(std::string(note), run + c.bytes) << c.name;
                zyr_json_t *arr = zyr_json_object_get_array(h, c.bytes.c_str());
                ASSERT_NE(arr, nullptr) << c.name;
                EXPECT_STREQ(zyr_json_array_get_string(arr, 0), c.bytes.c_str());
                zyr_json_object_free(arr);
                zyr_json_object_free(h);
            }
        }
    }
}

// Blocks that no string touches (inside a long number, or compact numbers and brackets)
// are not loaded by the block scans: a character just before or after them still
// checks out, and a bad one after them is still refused.
TEST_F(JsonUtf8Test, BlocksSkippedInsideNumbersKeepTheCheckWhole)
{
    const std::string digits(150, '7');
    std::string numbers;
    for (int i = 0; i < 60; i++) numbers += std::to_string(i) + ",";
    const std::string good[] = {
        "[\"\xC3\xA9\"," + digits + ",\"\xE2\x82\xAC\"]",
        "[\"\xF0\x9F\x98\x80\"," + numbers + "\"\xC3\xA9\"]",
        "[" + digits + ",\"\xC3\xA9\"]",
    };
    for (const std::string &t : good)
        for (int path : {0, 1, 2, 3, 4, 5}) EXPECT_TRUE(fast_accepts(t, path)) << path << ": " << t;
    const std::string bad[] = {
        "[\"\xC3\xA9\"," + digits + ",\"\xE2\x82\"]",
        "[\"\xF0\x9F\x98\x80\"," + numbers + "\"\xC3\"]",
        "[" + digits + ",\"\xFF\"]",
    };
    for (const std::string &t : bad) {
        for (int path : {0, 1, 2, 3, 4, 5}) EXPECT_FALSE(fast_accepts(t, path)) << path << ": " << t;
        zyr_json_t *h = zyr_json_parse_buffer(t.data(), t.size());
        EXPECT_EQ(h, nullptr);
        zyr_json_object_free(h);
    }
}

// Random strings of well-formed characters of every length, stray high bytes and ASCII:
// each path takes a string exactly when the strict validator finds its bytes UTF-8.
TEST_F(JsonUtf8Test, EveryPathAgreesWithTheStrictValidator)
{
    const char *pieces[] = {"a", " ", "Z", "\xC3\xA9", "\xE2\x82\xAC", "\xF0\x9F\x98\x80", "\xF4\x8F\xBF\xBF", "\xED\x9F\xBF"};
    std::mt19937 rng(146);
    int refused = 0;
    for (int round = 0; round < 4000; round++) {
        std::string body;
        const size_t len = rng() % 200;
        while (body.size() < len) {
            if (rng() % 40 == 0) body += (char)(0x80 + rng() % 0x80);
            else body += pieces[rng() % (sizeof(pieces) / sizeof(pieces[0]))];
        }
        const std::string t = "[\"" + body + "\"]";
        const bool want = zyr_json_validate_utf8_ref((const uint8_t *)body.data(), body.size(), nullptr);
        refused += !want;
        for (int path : {0, 1, 2, 3, 4, 5}) ASSERT_EQ(fast_accepts(t, path), want) << "path " << path << ", round " << round;
        zyr_json_t *h = zyr_json_parse_buffer(t.data(), t.size());
        EXPECT_EQ(h != nullptr, want) << round;
        zyr_json_object_free(h);
    }
    EXPECT_GT(refused, 1000);  // both outcomes are well represented
    EXPECT_LT(refused, 3000);
}

}  // namespace
