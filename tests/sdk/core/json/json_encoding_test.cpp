// Encoding detection, character decoding, transcoding and strict UTF-8 validation.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "sdk/core/json/zyr_json_encoding.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Feeds small byte arrays to the encoding functions and compares the results with values written
// out by hand. Detection yields an encoding code, and character reading and transcoding take such
// a code as an argument; the tests pass it directly, so each stage is checked on its own. The
// validator takes bytes alone and reports where the first fault lies. The tests share no state.
TEST(JsonEncodingTest, DetectsByMarkAndByZeroPattern)
{
    // FF FE 00 00 also begins with the two-byte UTF-16LE mark, so the four-byte mark has to win,
    // while FF FE 00 41 must stay UTF-16LE. Without a mark the zero positions decide: 00 7B 00 7D
    // is big-endian UTF-16. Four zeros, or a value only in the third byte, fit no pattern and give
    // UTF-8.
    struct Case {
        Bytes in;
        uint32_t enc;
        uint64_t bom;
    } cases[] = {
        {{0x7B}, ZYR_JSON_ENCODING_UTF8, 0},
        {{0x7B, 0x7D}, ZYR_JSON_ENCODING_UTF8, 0},
        {{0xFF, 0xFE}, ZYR_JSON_ENCODING_UTF16LE, 2},
        {{0xFE, 0xFF}, ZYR_JSON_ENCODING_UTF16BE, 2},
        {{0xEF, 0xBB, 0xBF}, ZYR_JSON_ENCODING_UTF8, 3},
        {{0xFF, 0xFE, 0x00, 0x00, 0x7B, 0, 0, 0}, ZYR_JSON_ENCODING_UTF32LE, 4},
        {{0xFF, 0xFE, 0x00, 0x41}, ZYR_JSON_ENCODING_UTF16LE, 2},
        {{0x00, 0x00, 0xFE, 0xFF}, ZYR_JSON_ENCODING_UTF32BE, 4},
        {{0x00, 0x7B, 0x00, 0x7D}, ZYR_JSON_ENCODING_UTF16BE, 0},
        {{0x7B, 0x00, 0x7D, 0x00}, ZYR_JSON_ENCODING_UTF16LE, 0},
        {{0x7B, 0x00, 0x00, 0x00}, ZYR_JSON_ENCODING_UTF32LE, 0},
        {{0x00, 0x00, 0x00, 0x7B}, ZYR_JSON_ENCODING_UTF32BE, 0},
        {{0x00, 0x00, 0x00, 0x00}, ZYR_JSON_ENCODING_UTF8, 0},
        {{0x00, 0x00, 0x7B, 0x00}, ZYR_JSON_ENCODING_UTF8, 0},
    };
    for (const Case &c : cases) {
        zyr_json_encoding_info_t info;
        ASSERT_TRUE(zyr_json_detect_encoding(c.in.data(), c.in.size(), &info));
        EXPECT_EQ(info.encoding, c.enc) << "case of " << c.in.size() << " bytes, first " << int(c.in[0]);
        EXPECT_EQ(info.bom_size, c.bom);
        EXPECT_EQ(info.has_bom, c.bom != 0);
        // The result points into the caller's buffer just past the mark, so that buffer must
        // outlive it.
        EXPECT_EQ(info.data, c.in.data() + c.bom);
        EXPECT_EQ(info.data_size, c.in.size() - c.bom);
    }
    zyr_json_encoding_info_t info;
    EXPECT_FALSE(zyr_json_detect_encoding("x", 0, &info));
    EXPECT_FALSE(zyr_json_detect_encoding(nullptr, 3, &info));
    // Unknown codes still get an answer: a fixed name, and a width of 1.
    EXPECT_STREQ(zyr_json_encoding_name(9), "Unknown");
    EXPECT_EQ(zyr_json_encoding_char_size(ZYR_JSON_ENCODING_UTF32BE), 4u);
    EXPECT_EQ(zyr_json_encoding_char_size(77), 1u);
}

TEST(JsonEncodingTest, ReadCharEdges)
{
    uint32_t cp = 7;
    uint64_t used = 9;
    const uint8_t hi_end[] = {0x3D, 0xD8};  // high surrogate with nothing after it
    EXPECT_FALSE(zyr_json_read_char(hi_end, 0, 2, ZYR_JSON_ENCODING_UTF16LE, &cp, &used));
    const uint8_t hi_bad[] = {0x3D, 0xD8, 0x41, 0x00};
    EXPECT_FALSE(zyr_json_read_char(hi_bad, 0, 4, ZYR_JSON_ENCODING_UTF16LE, &cp, &used));
    EXPECT_EQ(cp, 7u);  // untouched on failure
    // D83D DE00 combines as 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
    const uint8_t pair[] = {0xD8, 0x3D, 0xDE, 0x00};
    ASSERT_TRUE(zyr_json_read_char(pair, 0, 4, ZYR_JSON_ENCODING_UTF16BE, &cp, &used));
    EXPECT_EQ(cp, 0x1F600u);
    EXPECT_EQ(used, 4u);
    // A lone low surrogate is returned as it stands, unlike a lone high one, so success doesn't
    // prove a valid character.
    const uint8_t lone_lo[] = {0x00, 0xDC};
    ASSERT_TRUE(zyr_json_read_char(lone_lo, 0, 2, ZYR_JSON_ENCODING_UTF16LE, &cp, &used));
    EXPECT_EQ(cp, 0xDC00u);
    // Reads as 0x00110000, one past the last code point, 0x10FFFF.
    const uint8_t big32[] = {0x00, 0x00, 0x11, 0x00};
    EXPECT_FALSE(zyr_json_read_char(big32, 0, 4, ZYR_JSON_ENCODING_UTF32LE, &cp, &used));
    EXPECT_EQ(cp, 0x110000u);  // stored though refused
    EXPECT_EQ(used, 4u);
    const uint8_t cont[] = {0x80};
    EXPECT_FALSE(zyr_json_read_char(cont, 0, 1, ZYR_JSON_ENCODING_UTF8, &cp, &used));
    // Position 1 is already the end of this input.
    EXPECT_FALSE(zyr_json_read_char(cont, 1, 1, ZYR_JSON_ENCODING_UTF8, &cp, &used));
}

TEST(JsonEncodingTest, TranscodesEveryFormToTheSameUtf8)
{
    const uint8_t le16[] = {'[', 0, 0xE9, 0, 0x3D, 0xD8, 0x00, 0xDE, ']', 0};  // [é😀]
    uint8_t *out = nullptr;
    size_t n = 0;
    ASSERT_TRUE(zyr_json_transcode_to_utf8(le16, sizeof(le16), ZYR_JSON_ENCODING_UTF16LE, &out, &n));
    // The surrogate pair must become one four-byte sequence, so ten input bytes give 1 + 2 + 4 + 1
    // = 8.
    EXPECT_EQ(std::string((char *)out, n), "[\xC3\xA9\xF0\x9F\x98\x80]");
    // The terminator is not counted in n.
    EXPECT_EQ(out[n], 0);
    free(out);
    // A one-character document fits: the working buffer keeps room for the last character.
    const uint8_t one[] = {'1', 0};
    ASSERT_TRUE(zyr_json_transcode_to_utf8(one, 2, ZYR_JSON_ENCODING_UTF16LE, &out, &n));
    EXPECT_EQ(std::string((char *)out, n), "1");
    free(out);
    const uint8_t utf8[] = "{}";
    ASSERT_TRUE(zyr_json_transcode_to_utf8(utf8, 2, ZYR_JSON_ENCODING_UTF8, &out, &n));
    // Here out is the input itself and must not be freed, unlike the converted buffers above.
    EXPECT_EQ(out, utf8);  // no copy
    const uint8_t bad[] = {0x3D, 0xD8, 'x', 0};
    // Clears the pointer left by the previous call, which would otherwise defeat the null check.
    out = nullptr;
    EXPECT_FALSE(zyr_json_transcode_to_utf8(bad, 4, ZYR_JSON_ENCODING_UTF16LE, &out, &n));
    EXPECT_EQ(out, nullptr);
}

TEST(JsonEncodingTest, ValidatorReportsFirstFault)
{
    // A fault is placed at the start of its sequence, as in 'a' ED A0 80 at 1, but a wrong
    // continuation byte at itself: C3 41 gives 1, while a cut-off C3 gives 0.
    struct Case {
        Bytes in;
        bool ok;
        uint64_t pos;
    } cases[] = {
        {{}, true, 0},
        {{0xEF, 0xBB, 0xBF}, true, 0},
        {{0xF4, 0x8F, 0xBF, 0xBF}, true, 0},
        {{'a', 0xED, 0xA0, 0x80}, false, 1},      // surrogate
        {{0xE0, 0x80, 0x80}, false, 0},           // overlong
        {{0xC3}, false, 0},                       // incomplete
        {{'a', 'b', 0x80}, false, 2},             // bad start
        {{0xF8, 0x80, 0x80, 0x80}, false, 0},
        {{0xC3, 0x41}, false, 1},                 // bad continuation
        {{0xF4, 0x90, 0x80, 0x80}, false, 0},     // above U+10FFFF
        {{0xC0, 0x80}, false, 0},
    };
    for (const Case &c : cases) {
        uint64_t pos = 99;
        // An empty vector's data() may be null; the literal keeps this a test of zero length only.
        const uint8_t *p = c.in.empty() ? (const uint8_t *)"" : c.in.data();
        EXPECT_EQ(zyr_json_validate_utf8_ref(p, c.in.size(), &pos), c.ok);
        if (!c.ok) {
            EXPECT_EQ(pos, c.pos);
        }
    }
    uint64_t pos = 5;
    EXPECT_FALSE(zyr_json_validate_utf8_ref(nullptr, 1, &pos));
    EXPECT_EQ(pos, 0u);
}

}  // namespace
