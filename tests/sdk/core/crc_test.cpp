/*
 * Checks CRC-32C and CRC-64 against fixed check values, a table of vectors and published examples.
 * The software and hardware CRC-32C paths are also called directly beside crc32c(), so a wrong
 * result can be traced to its path. The hardware one runs only where zyr_crc32c_hw_supported()
 * says it can.
 */
#include "sdk/core/zyr_crc.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

struct CrcVector {
    size_t length;
    uint32_t crc32c;
    uint64_t crc64;
};

const CrcVector k_vectors[] = {
#include "vectors/foundation_b_crc.inc"
};

// Gives 7, 138, 13 and so on. The expected values in k_vectors belong to exactly these bytes, so
// changing the formula needs new vectors.
std::vector<unsigned char> pattern(size_t n) {
    std::vector<unsigned char> v(n);
    for (size_t i = 0; i < n; i++)
        v[i] = (unsigned char)((i * 131 + 7) & 0xFF);
    return v;
}

const char k_check[] = "123456789";

TEST(CrcTest, CheckValues) {
    EXPECT_EQ(crc32c(0, k_check, 9), 0xE3069283u);
    EXPECT_EQ(zyr_crc32c_sw(0, k_check, 9), 0xE3069283u);
    if (zyr_crc32c_hw_supported()) {
        EXPECT_EQ(zyr_crc32c_hw(0, k_check, 9), 0xE3069283u);
    }
    EXPECT_EQ(crc64(k_check, 9), 0xB90956C775A41001ull);
    // With no bytes, crc64 gives 0 and crc32c gives back its start value.
    EXPECT_EQ(crc64(k_check, 0), 0u);
    EXPECT_EQ(crc32c(0x12345678u, k_check, 0), 0x12345678u);
}

TEST(CrcTest, ChainingAtEverySplit) {
    for (size_t cut = 0; cut <= 9; cut++) {
        uint32_t first = crc32c(0, k_check, cut);
        // The first result goes in unchanged as the next start value. Cuts 0 and 9 leave one part
        // empty.
        EXPECT_EQ(crc32c(first, k_check + cut, 9 - cut), 0xE3069283u) << cut;
        EXPECT_EQ(zyr_crc32c_sw(zyr_crc32c_sw(0, k_check, cut), k_check + cut, 9 - cut), 0xE3069283u) << cut;
    }
}

// The generated vectors come from a bit-by-bit reference; each path is checked
// at every start alignment, so the byte-wise head, the 8-byte body and the
// three-stream blocks (256 and 8192 bytes) are all exercised.
TEST(CrcTest, MatchesReferenceAtEveryAlignment) {
    for (const auto &v : k_vectors) {
        std::vector<unsigned char> data = pattern(v.length);
        EXPECT_EQ(crc64(data.data(), v.length), v.crc64) << v.length;
        std::vector<unsigned char> buf(v.length + 16);
        for (size_t align = 0; align < 8; align++) {
            // Moves up to an 8-byte boundary, then adds the offset: an address ending in 3 first
            // skips 5. At most 7 + 7 = 14 of the 16 spare bytes are used.
            unsigned char *p = buf.data() + ((8 - ((uintptr_t)buf.data() & 7)) & 7) + align;
            // An empty vector's data() may be null, which memcpy must not be given even for zero
            // bytes.
            if (v.length)
                std::memcpy(p, data.data(), v.length);
            EXPECT_EQ(zyr_crc32c_sw(0, p, v.length), v.crc32c) << v.length << "/" << align;
            EXPECT_EQ(crc32c(0, p, v.length), v.crc32c) << v.length << "/" << align;
            EXPECT_EQ(crc64(p, v.length), v.crc64) << v.length << "/" << align;
            if (zyr_crc32c_hw_supported()) {
                EXPECT_EQ(zyr_crc32c_hw(0, p, v.length), v.crc32c) << v.length << "/" << align;
            }
        }
    }
}

// The 32-byte CRC-32C examples published with iSCSI (RFC 3720, B.4), on both paths.
TEST(CrcTest, Rfc3720Examples) {
    unsigned char zeros[32], ones[32], inc[32], dec[32];
    for (int i = 0; i < 32; i++) {
        zeros[i] = 0;
        ones[i] = 0xFF;
        inc[i] = (unsigned char)i;
        dec[i] = (unsigned char)(31 - i);
    }
    const struct {
        const unsigned char *data;
        uint32_t crc;
    } cases[] = {{zeros, 0x8A9136AAu}, {ones, 0x62A8AB43u}, {inc, 0x46DD794Eu}, {dec, 0x113FDB5Cu}};
    for (const auto &c : cases) {
        EXPECT_EQ(crc32c(0, c.data, 32), c.crc);
        EXPECT_EQ(zyr_crc32c_sw(0, c.data, 32), c.crc);
        if (zyr_crc32c_hw_supported()) {
            EXPECT_EQ(zyr_crc32c_hw(0, c.data, 32), c.crc);
        }
    }
}

TEST(CrcTest, HardwareAndTableAgreeOnShortBuffers) {
    if (!zyr_crc32c_hw_supported())
        GTEST_SKIP() << "no SSE4.2 on this processor";
    std::vector<unsigned char> buf(400 + 8);
    for (size_t i = 0; i < buf.size(); i++)
        buf[i] = (unsigned char)(i * 2654435761u >> 13);
    for (size_t align = 0; align < 8; align++)
        for (size_t len = 0; len <= 400; len++) {
            const unsigned char *p = buf.data() + align;
            // The nonzero start value checks that both paths treat it alike. The furthest read
            // ends at 7 + 400 = 407, within the 408 bytes.
            ASSERT_EQ(zyr_crc32c_hw(0xDEADBEEFu, p, len), zyr_crc32c_sw(0xDEADBEEFu, p, len)) << align << "/" << len;
        }
}

} // namespace
