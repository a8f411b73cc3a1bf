// SHA-3/SHAKE against FIPS 202 examples and hashlib vectors; sponge/incremental interface;
// the hash type's text forms.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "foundation_a_vectors.h"
#include "sdk/core/zyr_base58.h"
#include "sdk/core/zyr_keccak_f1600.h"
#include "sdk/core/zyr_sha3.h"

using zyr_test::tohex;
using zyr_test::unhex;

namespace {

// Checks the Keccak code from the bare permutation up to the text forms of a hash. Messages go
// through the one-call functions, through the incremental hash (initialise, update, final, then
// squeeze for SHAKE) and through the raw sponge, and the outputs are compared with known digests
// or with each other. Where two routes must agree, both start from fresh instances, as a sponge
// that has begun squeezing takes no more input. Update and squeeze lengths in the incremental
// interface are in bits; the one-call functions and the raw sponge count bytes. No state is shared
// between the tests.
std::string sha3_256_hex(const std::vector<uint8_t> &m)
{
    uint8_t out[32];
    // EXPECT and not ASSERT: a fatal gtest assertion expands to a plain return, which does not
    // compile in a function that returns a string.
    EXPECT_EQ(SHA3_256(out, m.data(), m.size()), 0);
    return tohex(out, 32);
}

TEST(KeccakTest, PermutationOfZeroState)
{
    // 25 lanes of 64 bits make up the 1600-bit state.
    uint64_t st[25] = {0};
    KeccakF1600_StatePermute(st);
    EXPECT_EQ(st[0], 0xF1258F7940E1DDE7ULL);
    EXPECT_EQ(st[1], 0x84D5CCF933C0478AULL);
    // Permutes the result of the first call in place, so a wrong lane that the two checks above do
    // not look at still spoils this value.
    KeccakF1600_StatePermute(st);
    EXPECT_EQ(st[0], 0x2D5C954DF96ECB3CULL);
}

TEST(Sha3Test, Fips202Examples)
{
    // 200 bytes is longer than one block of each function here: SHA3-256 takes one block of 136
    // bytes plus 64 bytes, SHA3-512 two of 72 plus 56, SHAKE128 one of 168 plus 32.
    const std::vector<uint8_t> empty, abc = {'a', 'b', 'c'}, a3(200, 0xA3);
    EXPECT_EQ(sha3_256_hex(empty), "a7ffc6f8bf1ed76651c14756a061d662f580ff4de43b49fa82d80a4b80f8434a");
    EXPECT_EQ(sha3_256_hex(abc), "3a985da74fe225b2045c172d6bd390bd855f086e3e9d525b46bfe24511431532");
    EXPECT_EQ(sha3_256_hex(a3), "79f38adec5c20307a98ef76e8324afbfd46cfd81b22e3973c65fa1bd9de31787");

    uint8_t o64[64];
    // A null message is accepted as long as its length is 0.
    ASSERT_EQ(SHA3_512(o64, nullptr, 0), 0);
    EXPECT_EQ(tohex(o64, 64), "a69f73cca23a9ac5c8b567dc185a756e97c982164fe25859e0d1dcc1475c80a6"
                              "15b2123af1f5f94c11e3e9402c3ac558f500199d95b6d3e301758586281dcd26");
    ASSERT_EQ(SHA3_512(o64, abc.data(), 3), 0);
    EXPECT_EQ(tohex(o64, 64), "b751850b1a57168a5693cd924b6b096e08f621827444f70d884f5d0240d2712e"
                              "10e116e9192af3c91a7ec57647e3934057340b4cf408d5a56592f8274eec53f0");
    ASSERT_EQ(SHA3_512(o64, a3.data(), a3.size()), 0);
    EXPECT_EQ(tohex(o64, 64), "e76dfad22084a8b1467fcf2ffa58361bec7628edf5f3fdc0e4805dc48caeeca8"
                              "1b7c13c30adf52a3659584739a2df46be589c51ca1a4a8416df6545a1ce8ba00");

    uint8_t o32[32];
    ASSERT_EQ(SHAKE128(o32, 32, nullptr, 0), 0);
    EXPECT_EQ(tohex(o32, 32), "7f9c2ba4e88f827d616045507605853ed73b8093f6efbc88eb1a6eacfa66ef26");
    ASSERT_EQ(SHAKE128(o32, 32, a3.data(), a3.size()), 0);
    EXPECT_EQ(tohex(o32, 32), "131ab8d2b594946b9c81333f9bb6e0ce75c3b93104fa3469d3917457385da037");
    ASSERT_EQ(SHAKE128(o32, 32, abc.data(), 3), 0);
    EXPECT_EQ(tohex(o32, 32), "5881092dd818bf5cf8a3ddb793fbcba74097d5c526a6d35f97b83351940f2cc8");
    ASSERT_EQ(SHAKE256(o64, 64, nullptr, 0), 0);
    EXPECT_EQ(tohex(o64, 64), "46b9dd2b0ba88d13233b3feb743eeb243fcd52ea62b81b82b50c27646ed5762f"
                              "d75dc4ddd8c0f200cb05019d67b592f6fc821c49479ab48640292eacb3b7c4be");
    ASSERT_EQ(SHAKE256(o32, 32, a3.data(), a3.size()), 0);
    EXPECT_EQ(tohex(o32, 32), "cd8a920ed141aa0407a22d59288652e9d9f1a7ee0c1e7c1ca699424da84a904d");

    // SHA3-256 of the 5-bit message 11001 through the bit-level update
    Keccak_HashInstance hi;
    ASSERT_EQ(Keccak_HashInitialize_SHA3_256(&hi), KECCAK_SUCCESS);
    // Message bits are taken from the lowest bit up: 1, 1, 0, 0, 1 gives 1 + 2 + 16 = 0x13.
    const uint8_t bits5 = 0x13;
    ASSERT_EQ(Keccak_HashUpdate(&hi, &bits5, 5), KECCAK_SUCCESS);
    ASSERT_EQ(Keccak_HashFinal(&hi, o32), KECCAK_SUCCESS);
    EXPECT_EQ(tohex(o32, 32), "7b0047cf5a456882363cbf0fb05322cf65f4b7059a46365e830132e3b5d957af");
}

// Every hashlib vector, one-call and incremental with odd chunk sizes (block boundaries).
TEST(Sha3Test, HashlibVectorsOneCallAndIncremental)
{
    // Rate and capacity are in bits and add up to 1600. An outbits of 0 marks the SHAKE kinds,
    // whose output length comes from the vector. The suffix holds the domain bits, lowest first,
    // closed by a 1 bit that starts the padding.
    struct Kind {
        const char *name;
        unsigned rate, cap, outbits;
        unsigned char suffix;
    } kinds[] = {{"sha3_256", 1088, 512, 256, 0x06}, {"sha3_512", 576, 1024, 512, 0x06},
                 {"shake128", 1344, 256, 0, 0x1F}, {"shake256", 1088, 512, 0, 0x1F}};
    for (auto &k : kinds) {
        auto lines = zyr_test::load_foundation_a(k.name);
        // An empty vector list would skip the loop below and let the test pass without checking
        // anything.
        ASSERT_FALSE(lines.empty()) << k.name;
        for (auto &v : lines) {
            bool shake = k.outbits == 0;
            // The first field is the message in hex. A SHAKE line then has the output length in
            // bytes and the digest, a SHA-3 line just the digest.
            std::vector<uint8_t> m = unhex(v.fields[0]);
            size_t outlen = shake ? std::stoul(v.fields[1]) : k.outbits / 8;
            const std::string &expect = v.fields[shake ? 2 : 1];
            // One spare byte with a known value sits behind the output to catch a write past its
            // end.
            std::vector<uint8_t> out(outlen + 1, 0xEE);
            int r = !strcmp(k.name, "sha3_256")   ? SHA3_256(out.data(), m.data(), m.size())
                    : !strcmp(k.name, "sha3_512") ? SHA3_512(out.data(), m.data(), m.size())
                    : !strcmp(k.name, "shake128") ? SHAKE128(out.data(), outlen, m.data(), m.size())
                                                  : SHAKE256(out.data(), outlen, m.data(), m.size());
            ASSERT_EQ(r, 0);
            EXPECT_EQ(tohex(out.data(), outlen), expect) << k.name << " len " << m.size() << " out " << outlen;
            EXPECT_EQ(out[outlen], 0xEE);  // nothing written past the output

            // 136 is exactly one SHA3-256 or SHAKE256 block, and 1000 spans several blocks of
            // every kind. With 7, the 20th call covers bytes 133 to 139 and so crosses the
            // 136-byte boundary.
            for (size_t chunk : {size_t(1), size_t(7), size_t(136), size_t(1000)}) {
                Keccak_HashInstance hi;
                ASSERT_EQ(Keccak_HashInitialize(&hi, k.rate, k.cap, k.outbits, k.suffix), KECCAK_SUCCESS);
                // The last chunk is cut to what is left. An empty message makes no update call at
                // all, so final must also work straight after initialise.
                for (size_t off = 0; off < m.size(); off += chunk)
                    ASSERT_EQ(Keccak_HashUpdate(&hi, m.data() + off, 8 * std::min(chunk, m.size() - off)),
                              KECCAK_SUCCESS);
                std::vector<uint8_t> o2(outlen);
                // For the fixed-length kinds this writes the whole digest. For SHAKE it ends the
                // input, and the output is then read from its first byte by the squeeze calls.
                ASSERT_EQ(Keccak_HashFinal(&hi, o2.data()), KECCAK_SUCCESS);
                if (shake) {  // squeeze in uneven pieces
                    size_t done = 0, piece = 1;
                    while (done < outlen) {
                        size_t p = std::min(piece, outlen - done);
                        ASSERT_EQ(Keccak_HashSqueeze(&hi, o2.data() + done, 8 * p), KECCAK_SUCCESS);
                        done += p;
                        // The pieces grow as 1, 4, 13, 40, 121, so the offsets run 1, 5, 18, 58,
                        // 179. The fifth piece crosses a block end for both SHAKE rates (136 and
                        // 168 bytes) when the output is that long.
                        piece = piece * 3 + 1;
                    }
                }
                EXPECT_EQ(tohex(o2.data(), outlen), expect) << k.name << " chunk " << chunk;
            }
        }
    }
}

TEST(Sha3Test, InterfaceRefusals)
{
    Keccak_HashInstance hi;
    // A suffix of 0 has no closing 1 bit, so the end of the message could not be marked.
    EXPECT_EQ(Keccak_HashInitialize(&hi, 1088, 512, 256, 0), KECCAK_FAIL);
    EXPECT_EQ(Keccak_HashInitialize(&hi, 1088, 511, 256, 0x06), KECCAK_FAIL);  // rate + capacity != 1600
    // 1085 + 515 is 1600, so the sum rule holds and the refusal comes from the rate alone.
    EXPECT_EQ(Keccak_HashInitialize(&hi, 1085, 515, 256, 0x06), KECCAK_FAIL);  // rate not a multiple of 8
    EXPECT_EQ(Keccak_HashInitialize(&hi, 0, 1600, 256, 0x06), KECCAK_FAIL);
    ASSERT_EQ(Keccak_HashInitialize_SHAKE128(&hi), KECCAK_SUCCESS);
    uint8_t out[4];
    ASSERT_EQ(Keccak_HashFinal(&hi, out), KECCAK_SUCCESS);
    // Squeezing works in whole bytes, and 12 bits is not a multiple of 8.
    EXPECT_EQ(Keccak_HashSqueeze(&hi, out, 12), KECCAK_FAIL);
    const uint8_t b = 1;
    EXPECT_EQ(Keccak_HashUpdate(&hi, &b, 8), KECCAK_FAIL);  // absorbing after squeezing

    uint8_t keep = 0x5A;
    // A zero output length is a success that leaves the buffer alone, not an error.
    EXPECT_EQ(SHAKE128(&keep, 0, (const uint8_t *)"abc", 3), 0);
    EXPECT_EQ(keep, 0x5A);

    KeccakWidth1600_SpongeInstance sp;
    ASSERT_EQ(KeccakWidth1600_SpongeInitialize(&sp, 1344, 256), 0);
    // Zero is refused here for the same reason as a zero suffix above. The refusal must leave the
    // instance usable, which the comparison below proves.
    EXPECT_EQ(KeccakWidth1600_SpongeAbsorbLastFewBits(&sp, 0), 1);
    // the first squeeze closes the input with suffix 0x01 (plain Keccak padding)
    uint8_t s1[16], s2[16];
    ASSERT_EQ(KeccakWidth1600_SpongeSqueeze(&sp, s1, 16), 0);
    ASSERT_EQ(KeccakWidth1600_Sponge(1344, 256, nullptr, 0, 0x01, s2, 16), 0);
    EXPECT_EQ(memcmp(s1, s2, 16), 0);
}

// Whole blocks go through the register-resident absorb loop, partial ones through the byte
// loop: for every rate of whole lanes both paths must give the same sponge output, and the
// absorb call must consume exactly the whole blocks.
TEST(KeccakTest, BlockAbsorbMatchesByteAbsorbAtEveryLaneCount)
{
    // 677 bytes: even the largest rate, 200 bytes, gets three whole blocks and a 77-byte tail,
    // while the smallest, 8 bytes, gets 84 blocks and 5 bytes.
    std::vector<uint8_t> msg(3 * 200 + 77);
    for (size_t i = 0; i < msg.size(); i++)
        msg[i] = (uint8_t)(i * 131 + 7);
    for (unsigned lanes = 1; lanes <= 25; lanes++) {
        SCOPED_TRACE(lanes);
        const unsigned rate = 64 * lanes;
        KeccakWidth1600_SpongeInstance whole, bytes;
        ASSERT_EQ(KeccakWidth1600_SpongeInitialize(&whole, rate, 1600 - rate), 0);
        ASSERT_EQ(KeccakWidth1600_SpongeInitialize(&bytes, rate, 1600 - rate), 0);
        ASSERT_EQ(KeccakWidth1600_SpongeAbsorb(&whole, msg.data(), msg.size()), 0);
        for (size_t i = 0; i < msg.size(); i++)  // one byte at a time never takes the block path
            ASSERT_EQ(KeccakWidth1600_SpongeAbsorb(&bytes, msg.data() + i, 1), 0);
        // 64 bytes of output need more than one squeezed block at rates below 8 lanes, so later
        // permutations are compared too.
        uint8_t a[64], b[64];
        ASSERT_EQ(KeccakWidth1600_SpongeSqueeze(&whole, a, sizeof a), 0);
        ASSERT_EQ(KeccakWidth1600_SpongeSqueeze(&bytes, b, sizeof b), 0);
        EXPECT_EQ(tohex(a, sizeof a), tohex(b, sizeof b));

        uint64_t st[25] = {0};
        const size_t block = 8 * lanes;
        // The input is one byte short of three blocks. With 17 lanes a block is 136 bytes, so 407
        // bytes go in and 272 are consumed; the caller has to handle the remaining 135.
        EXPECT_EQ(zyr_keccak_f1600_absorb(st, msg.data(), 2 * block + block - 1, lanes), 2 * block);
    }
    uint64_t st[25] = {0};
    // Lane counts outside 1 to 25 and a null input consume nothing, even though the length given
    // is not zero.
    EXPECT_EQ(zyr_keccak_f1600_absorb(st, msg.data(), msg.size(), 0), 0u);
    EXPECT_EQ(zyr_keccak_f1600_absorb(st, msg.data(), msg.size(), 26), 0u);
    EXPECT_EQ(zyr_keccak_f1600_absorb(st, nullptr, msg.size(), 17), 0u);
}

// Suffix bits that spill into a second byte: 7 message bits + SHA-3 suffix.
TEST(Sha3Test, BitUpdateSpillsIntoNextByte)
{
    Keccak_HashInstance hi;
    ASSERT_EQ(Keccak_HashInitialize_SHA3_256(&hi), KECCAK_SUCCESS);
    const uint8_t m = 0x7F;
    ASSERT_EQ(Keccak_HashUpdate(&hi, &m, 7), KECCAK_SUCCESS);
    uint8_t a[32], b[32];
    ASSERT_EQ(Keccak_HashFinal(&hi, a), KECCAK_SUCCESS);
    // same as absorbing the byte 0x7F | (0x06 << 7) & 0xFF = 0x7F and then the delimiter 0x06 >> 1 = 0x03
    KeccakWidth1600_SpongeInstance sp;
    ASSERT_EQ(KeccakWidth1600_SpongeInitialize(&sp, 1088, 512), 0);
    ASSERT_EQ(KeccakWidth1600_SpongeAbsorb(&sp, &m, 1), 0);
    // 0x06 << 7 is 0x300: its low byte adds nothing to 0x7F, and its high byte 0x03 is what
    // remains for the closing byte.
    ASSERT_EQ(KeccakWidth1600_SpongeAbsorbLastFewBits(&sp, 0x03), 0);
    ASSERT_EQ(KeccakWidth1600_SpongeSqueeze(&sp, b, 32), 0);
    EXPECT_EQ(memcmp(a, b, 32), 0);
}

TEST(HashFastTest, TextFormsRoundTripAndRefusals)
{
    zyr_hash_fast_t h;
    ASSERT_TRUE(zyr_hash_fast("abc", 3, &h));
    char hex[ZYR_HASH_FAST_STR_SIZE];
    // 66 is the prefix of 2 characters plus 64 digits, without the terminator.
    ASSERT_EQ(zyr_chain_hash_fast_to_hex_str(&h, hex), 66);
    EXPECT_STREQ(hex, "0x3A985DA74FE225B2045C172D6BD390BD855F086E3E9D525B46BFE24511431532");

    zyr_hash_fast_t back;
    EXPECT_EQ(zyr_chain_hash_fast_from_hex_str(hex, &back), 0);
    EXPECT_EQ(memcmp(&back, &h, 32), 0);
    std::string lower = "0x3a985da74fe225b2045c172d6bd390bd855f086e3e9d525b46bfe24511431532";
    // Cleared so that the match below has to come from this parse and not from the one before.
    memset(&back, 0, sizeof(back));
    EXPECT_EQ(zyr_chain_hash_fast_from_str(lower.c_str(), &back), 0);
    EXPECT_EQ(memcmp(&back, &h, 32), 0);

    zyr_enc_base58_hash_str_t b58 = zyr_enc_base58_encode_hash_to_str_static_(&h);
    EXPECT_LE(strlen(b58.text), 44u);
    memset(&back, 0, sizeof(back));
    EXPECT_EQ(zyr_chain_hash_fast_from_str(b58.text, &back), 0);
    EXPECT_EQ(memcmp(&back, &h, 32), 0);
    // The hex parser does not fall back to Base58 as the general one does, and it reports refusal
    // as -1 where the general one returns 1.
    EXPECT_EQ(zyr_chain_hash_fast_from_hex_str(b58.text, &back), -1);

    // a hash of all 0xFF bytes has the longest Base58 text: 44 characters
    zyr_hash_fast_t ff;
    memset(&ff, 0xFF, sizeof(ff));
    b58 = zyr_enc_base58_encode_hash_to_str_static_(&ff);
    EXPECT_EQ(strlen(b58.text), 44u);
    EXPECT_EQ(zyr_chain_hash_fast_from_str(b58.text, &back), 0);
    EXPECT_EQ(memcmp(&back, &ff, 32), 0);

    // 33 bytes give a 45-character text: the length passes, the decoded size does not
    uint8_t b33[33];
    memset(b33, 0xFF, sizeof(b33));
    b33[0] = 0;  // "1" + 44 characters
    char t33[ZYR_ENC_BASE58_ENCODE_SIZE(33)];
    ASSERT_EQ(zyr_enc_base58_encode(b33, 33, t33), 45u);

    // The 64 digits without their prefix, in lower case, so that each bad text below breaks one
    // rule at a time.
    std::string upper_digits = lower.substr(2);
    const std::string bad[] = {
        "0X" + upper_digits,                        // upper-case prefix
        lower.substr(0, 65),                        // 65 characters
        lower + "0",                                // 67 characters
        "0x" + upper_digits.substr(0, 63) + "g",    // a non-hex digit
        "x0" + upper_digits,                        // no prefix
        "",                                         // empty
        t33,                                        // Base58 of 33 bytes
        std::string(b58.text).substr(0, 43) + "0",  // a character outside the alphabet
        std::string(46, '2'),                       // Base58 too long
        "1111",                                     // decodes to 4 zero bytes
    };
    for (const std::string &t : bad) {
        // The fill must differ from 0 because "1111" decodes to zero bytes: a partial write of
        // those would go unnoticed in a cleared buffer.
        memset(&back, 0x11, sizeof(back));
        EXPECT_EQ(zyr_chain_hash_fast_from_str(t.c_str(), &back), 1) << t;
        EXPECT_EQ(back.raw[0], 0x11) << t;  // output untouched on refusal
    }
    EXPECT_EQ(zyr_chain_hash_fast_from_str(nullptr, &back), 1);
    EXPECT_EQ(zyr_chain_hash_fast_from_str(hex, nullptr), 1);
    EXPECT_EQ(zyr_chain_hash_fast_from_hex_str(nullptr, &back), -1);
    EXPECT_EQ(zyr_chain_hash_fast_from_hex_str(("0X" + upper_digits).c_str(), &back), -1);
}

}  // namespace
