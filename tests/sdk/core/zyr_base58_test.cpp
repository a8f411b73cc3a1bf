// Base58 against the independent vectors, the buffer rules and the refusals.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "foundation_a_vectors.h"
#include "sdk/core/zyr_base58.h"

using zyr_test::unhex;

namespace {

TEST(Base58Test, IndependentVectorsRoundTripLengths0To100)
{
    auto lines = zyr_test::load_foundation_a("base58");
    // Without a fixed count, a vector file that loaded short or empty would let the loop pass
    // having checked little or nothing.
    ASSERT_EQ(lines.size(), 303u);
    for (auto &v : lines) {
        std::vector<uint8_t> in = unhex(v.fields[0]);
        const std::string &text = v.fields[1];
        // exactly the buffer rule, with a guard byte after it
        std::vector<char> enc(ZYR_ENC_BASE58_ENCODE_SIZE(in.size()) + 1, '#');
        // The returned length leaves out the terminator, and the string comparison below proves
        // that one was written. The spare '#' at the end shows that the size macro already has
        // room for it.
        ASSERT_EQ(zyr_enc_base58_encode(in.data(), in.size(), enc.data()), text.size());
        EXPECT_STREQ(enc.data(), text.c_str());
        EXPECT_EQ(enc.back(), '#');

        // Decoding writes one zero byte past the data, so the buffer must come from the size macro
        // and not from the expected byte count. The 0xEE byte behind it must survive.
        std::vector<uint8_t> dec(ZYR_ENC_BASE58_DECODE_SIZE(text.size()) + 1, 0xEE);
        ASSERT_EQ(zyr_enc_base58_decode(text.c_str(), dec.data()), in.size()) << text;
        EXPECT_EQ(std::vector<uint8_t>(dec.begin(), dec.begin() + in.size()), in);
        EXPECT_EQ(dec[in.size()], 0);  // the extra zero byte
        EXPECT_EQ(dec.back(), 0xEE);

        // This form allocates its result, and the caller releases it with free().
        char *s = zyr_enc_base58_encode_to_str(in.data(), in.size());
        ASSERT_NE(s, nullptr);
        EXPECT_STREQ(s, text.c_str());
        free(s);
    }
}

TEST(Base58Test, KnownTexts)
{
    // Each leading zero byte becomes one '1', the digit of value 0. The remaining value 1 is the
    // second digit, '2', so 00 00 01 reads "112".
    const uint8_t b[] = {0, 0, 1};
    char out[ZYR_ENC_BASE58_ENCODE_SIZE(12)];
    EXPECT_EQ(zyr_enc_base58_encode(b, 3, out), 3u);
    EXPECT_STREQ(out, "112");
    uint8_t dec[16];
    EXPECT_EQ(zyr_enc_base58_decode("112", dec), 3u);
    EXPECT_EQ(memcmp(dec, b, 3), 0);
    EXPECT_EQ(zyr_enc_base58_encode("Hello World!", 12, out), 17u);
    EXPECT_STREQ(out, "2NEpo7TZRRrLZSi2U");
    EXPECT_EQ(zyr_enc_base58_encode(b, 0, out), 0u);
    EXPECT_STREQ(out, "");
    EXPECT_EQ(zyr_enc_base58_decode("1111", dec), 4u);
    // Five bytes are compared for a four-byte result, which takes in the extra zero behind the
    // data.
    EXPECT_EQ(memcmp(dec, "\0\0\0\0", 5), 0);
}

// Published vectors (Bitcoin Core's base58_encode_decode set): a source independent of
// the generator script, so an alphabet or zero-prefix slip shared by both cannot hide.
TEST(Base58Test, PublishedVectors)
{
    const struct {
        const char *hex, *text;
    } cases[] = {
        {"", ""},
        {"61", "2g"},
        {"626262", "a3gV"},
        {"636363", "aPEr"},
        {"73696d706c792061206c6f6e6720737472696e67", "2cFupjhnEsSn59qHXstmK2ffpLv2"},
        {"00eb15231dfceb60925886b67d065299925915aeb172c06647", "1NS17iag9jJgTHD1VXjvLCEnZuQ3rJDE9L"},
        {"516b6fcd0f", "ABnLTmg"},
        {"bf4f89001e670274dd", "3SEo3LWLoPntC"},
        {"572e4794", "3EFU7m"},
        {"ecac89cad93923c02321", "EJDM8drfXA6uyA"},
        {"10c8511e", "Rt5zm"},
        {"00000000000000000000", "1111111111"},
    };
    for (const auto &c : cases) {
        std::vector<uint8_t> in = unhex(c.hex);
        // No guard byte here: the macro's size is used as it stands. The first row passes an empty
        // vector, whose data() may be null, and still expects an empty, terminated text.
        std::vector<char> enc(ZYR_ENC_BASE58_ENCODE_SIZE(in.size()));
        EXPECT_EQ(zyr_enc_base58_encode(in.data(), in.size(), enc.data()), strlen(c.text)) << c.hex;
        EXPECT_STREQ(enc.data(), c.text);
        std::vector<uint8_t> dec(ZYR_ENC_BASE58_DECODE_SIZE(strlen(c.text)));
        EXPECT_EQ(zyr_enc_base58_decode(c.text, dec.data()), in.size()) << c.text;
        EXPECT_EQ(std::vector<uint8_t>(dec.begin(), dec.begin() + in.size()), in) << c.text;
    }
}

TEST(Base58Test, DecodeRefusesCharactersOutsideTheAlphabet)
{
    const char *bad[] = {"", "0", "O", "I", "l", "2NEpo7TZRRrLZSi2U0", "abc+", "ab c", "1\xff", "\x80", "2NEp\no"};
    for (const char *t : bad) {
        uint8_t out[64];
        memset(out, 0xEE, sizeof(out));
        EXPECT_EQ(zyr_enc_base58_decode(t, out), 0u) << t;
        // The empty text also returns 0 but is a valid input of no bytes, so nothing is claimed
        // about its buffer.
        if (*t) {
            EXPECT_EQ(out[0], 0xEE) << t;  // nothing written on refusal
        }
    }
    EXPECT_EQ(zyr_enc_base58_decode(nullptr, nullptr), 0u);
}

TEST(Base58Test, HexConversions)
{
    zyr_hash_fast_t h;
    // The values run 1, 8, 15 up to 218 without wrapping, so all 32 bytes differ and a swapped or
    // reversed order would show.
    for (int i = 0; i < 32; i++)
        h.raw[i] = (uint8_t)(i * 7 + 1);
    zyr_enc_base58_hash_str_t b = zyr_enc_base58_encode_hash_to_str_static_(&h);
    char *hex = zyr_enc_base58_to_hex_str_from_str(b.text);
    ASSERT_NE(hex, nullptr);
    // "0x", 64 digits for 32 bytes and the terminator make 67.
    char expect[67];
    zyr_chain_hash_fast_to_hex_str(&h, expect);
    EXPECT_STREQ(hex, expect);
    char *again = zyr_enc_base58_from_hex_str_to_str(hex);
    ASSERT_NE(again, nullptr);
    EXPECT_STREQ(again, b.text);
    free(again);
    // lower-case digits are read too
    std::string low = hex;
    // The prefix is "0x" already, so lowering the whole string changes digits only.
    for (auto &c : low)
        c = (char)tolower(c);
    again = zyr_enc_base58_from_hex_str_to_str(low.c_str());
    ASSERT_NE(again, nullptr);
    EXPECT_STREQ(again, b.text);
    free(again);
    free(hex);

    // 77 bytes: not a multiple of 8
    std::vector<uint8_t> b77(77, 0x42);
    char *t77 = zyr_enc_base58_encode_to_str(b77.data(), b77.size());
    EXPECT_EQ(zyr_enc_base58_to_hex_str_from_str(t77), nullptr);
    free(t77);
    // The first text has valid characters but decodes to 5 bytes, which is not a multiple of 8;
    // the second has only characters outside the alphabet.
    const char *bad_b58[] = {"2NEpo7T", "0OIl0OIl0OIl", nullptr};
    for (const char *t : bad_b58)
        EXPECT_EQ(zyr_enc_base58_to_hex_str_from_str(t), nullptr);
    // Every character here is valid, so the refusal comes from the size of the input and not from
    // its alphabet.
    EXPECT_EQ(zyr_enc_base58_to_hex_str_from_str(std::string(16383, '2').c_str()), nullptr);

    // In order: no digits, upper-case prefix, no prefix, odd digit counts, a character that is no
    // hex digit, and a null pointer.
    const char *bad_hex[] = {"0x", "0X01", "01", "0x1", "0x123", "0xzz", nullptr};
    for (const char *t : bad_hex)
        EXPECT_EQ(zyr_enc_base58_from_hex_str_to_str(t), nullptr) << (t ? t : "NULL");
    // For this length the result is an allocated empty string and not nullptr, so a non-null
    // result does not prove there is text, and it still has to be freed.
    char *empty = zyr_enc_base58_from_hex_str_to_str(("0x" + std::string(65532, 'A')).c_str());
    ASSERT_NE(empty, nullptr);
    EXPECT_STREQ(empty, "");
    free(empty);
}

}  // namespace
