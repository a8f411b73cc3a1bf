// Base64, standard and URL-safe: independent vectors, RFC 4648 texts, early ends, kinds.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "foundation_a_vectors.h"
#include "sdk/core/zyr_base64.h"
#include "sdk/core/zyr_log.h"

using zyr_test::unhex;

namespace {

TEST(Base64Test, IndependentVectorsBothAlphabets)
{
    // Both kinds go through the same checks, and each kind has its own vector set because the two
    // alphabets differ in their last two characters.
    for (auto kind : {ZYR_ENC_DATA_BASE64, ZYR_ENC_DATA_BASE64_URL}) {
        auto lines = zyr_test::load_foundation_a(kind == ZYR_ENC_DATA_BASE64 ? "base64" : "base64url");
        ASSERT_EQ(lines.size(), 303u);
        for (auto &v : lines) {
            std::vector<uint8_t> in = unhex(v.fields[0]);
            const std::string &text = v.fields[1];
            // Unlike the Base58 encoder, this one writes no terminator: the '#' right after the
            // text must still be there. Callers have to keep the returned length, which is why the
            // strings here are built from a pointer and a size.
            std::vector<char> enc(ZYR_ENC_BASE64_ENCODE_SIZE(in.size()) + 1, '#');
            ASSERT_EQ(zyr_enc_base64_encode(in.data(), in.size(), enc.data(), kind), text.size());
            EXPECT_EQ(std::string(enc.data(), text.size()), text);
            EXPECT_EQ(enc[text.size()], '#');
            // The byte past the macro's size is only spare room in this test; the checks are the
            // returned count and the bytes before it.
            std::vector<uint8_t> dec(ZYR_ENC_BASE64_DECODE_SIZE(text.size()) + 1, 0xEE);
            ASSERT_EQ(zyr_enc_base64_decode(text.data(), text.size(), dec.data(), kind), in.size());
            EXPECT_EQ(std::vector<uint8_t>(dec.begin(), dec.begin() + in.size()), in);
        }
    }
}

TEST(Base64Test, Rfc4648Texts)
{
    struct {
        const char *in, *out;
    } cases[] = {{"f", "Zg=="}, {"fo", "Zm8="}, {"foo", "Zm9v"}, {"foob", "Zm9vYg=="}, {"fooba", "Zm9vYmE="},
                 {"foobar", "Zm9vYmFy"}};
    // The inputs of 1 to 6 bytes cover each remainder by 3 twice: one byte over gives two '='
    // signs, two bytes over give one, and none gives no fill.
    for (auto &c : cases) {
        char out[16];
        size_t n = strlen(c.in);
        ASSERT_EQ(zyr_enc_base64_encode(c.in, n, out, ZYR_ENC_DATA_BASE64), strlen(c.out));
        EXPECT_EQ(std::string(out, strlen(c.out)), c.out);
        char dec[16];
        ASSERT_EQ(zyr_enc_base64_decode(c.out, strlen(c.out), dec, ZYR_ENC_DATA_BASE64), n);
        EXPECT_EQ(std::string(dec, n), c.in);
    }
    // The bits of FB FF split into 111110, 111111 and 1111 padded with 00, that is 62, 63 and 60.
    // Digits 62 and 63 are the two on which the alphabets differ; 60 is '8' in both.
    const uint8_t fb[] = {0xFB, 0xFF};
    char out[8];
    ASSERT_EQ(zyr_enc_base64_encode(fb, 2, out, ZYR_ENC_DATA_BASE64), 4u);
    EXPECT_EQ(std::string(out, 4), "+/8=");
    ASSERT_EQ(zyr_enc_base64_encode(fb, 2, out, ZYR_ENC_DATA_BASE64_URL), 4u);
    EXPECT_EQ(std::string(out, 4), "-_8=");
}

TEST(Base64Test, DecodeStopsEarlyAndPartialGroups)
{
    struct {
        const char *text;
        size_t len;
        zyr_enc_data_type_t kind;
        std::vector<uint8_t> out;
    } cases[] = {
        {"Zm9v", 4, ZYR_ENC_DATA_BASE64, {'f', 'o', 'o'}},
        {"Zm9", 3, ZYR_ENC_DATA_BASE64, {'f', 'o'}},
        {"Z", 1, ZYR_ENC_DATA_BASE64, {}},
        {"Zm+v", 4, ZYR_ENC_DATA_BASE64_URL, {'f'}},    // '+' is foreign to the URL-safe kind
        {"Zm-_", 4, ZYR_ENC_DATA_BASE64, {'f'}},        // and '-' to the standard one
        {"Zm9v\nYmFy", 9, ZYR_ENC_DATA_BASE64, {'f', 'o', 'o'}},  // a line break ends the input
        {"Zg==Zm9v", 8, ZYR_ENC_DATA_BASE64, {'f'}},    // so does the fill character
        {"Zm9vYmFy", 4, ZYR_ENC_DATA_BASE64, {'f', 'o', 'o'}},  // the length bounds the input
        {"Zm9v\0Ym", 7, ZYR_ENC_DATA_BASE64, {'f', 'o', 'o'}},
        {"====", 4, ZYR_ENC_DATA_BASE64, {}},
        {"\xff\xfe", 2, ZYR_ENC_DATA_BASE64, {}},
    };
    // The decoder returns the whole bytes it has when the input ends. Three characters carry 18
    // bits and give 2 bytes, two carry 12 bits and give 1, and a single one carries 6 bits and
    // gives none. A foreign character is no error: the result is merely shorter, so a caller who
    // needs strict input must compare the length.
    for (auto &c : cases) {
        uint8_t out[16];
        memset(out, 0xEE, sizeof(out));
        size_t n = zyr_enc_base64_decode(c.text, c.len, out, c.kind);
        EXPECT_EQ(std::vector<uint8_t>(out, out + n), c.out) << c.text;
        // The byte after the result stays untouched, so neither a terminator nor the leftover bits
        // of a partial group are written.
        EXPECT_EQ(out[n], 0xEE) << c.text;
    }
}

TEST(Base64Test, UnknownKindAndEmptyArguments)
{
    std::vector<std::string> lines;
    // The hook is a plain function pointer, which a capturing lambda cannot become, so the lambda
    // reaches the local vector through this static pointer.
    static std::vector<std::string> *sink;
    sink = &lines;
    auto prev = zyr_log_set_print_callback([](zyr_log_level, const char *l, size_t n) {
        sink->emplace_back(l, n);
        return 0;
    });
    char out[8] = {'#'};
    EXPECT_EQ(zyr_enc_base64_encode("abc", 3, out, 3), 0u);
    EXPECT_EQ(zyr_enc_base64_decode("Zm9v", 4, out, 3), 0u);
    EXPECT_EQ(zyr_enc_base64_encode("abc", 3, out, ZYR_ENC_DATA_RAW), 0u);
    EXPECT_EQ(out[0], '#');
    // The old hook goes back before the ASSERT below, which may leave the test early; after that
    // the sink would point to a dead vector.
    zyr_log_set_print_callback(prev);
    // One line for each refused call, three in all. The empty and null arguments further down come
    // after the hook is restored, so the test does not say whether they log.
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_NE(lines[0].find(" [ERR] [zyr_base64] Unknown base64 standard"), std::string::npos);

    EXPECT_EQ(zyr_enc_base64_encode("abc", 0, out, ZYR_ENC_DATA_BASE64), 0u);
    EXPECT_EQ(zyr_enc_base64_encode("abc", 3, nullptr, ZYR_ENC_DATA_BASE64), 0u);
    EXPECT_EQ(zyr_enc_base64_decode("Zm9v", 0, out, ZYR_ENC_DATA_BASE64), 0u);
    EXPECT_EQ(zyr_enc_base64_decode("Zm9v", 4, nullptr, ZYR_ENC_DATA_BASE64), 0u);
}

}  // namespace
