// SHA-256 compression, the incremental and one-shot hashes, MGF1 and HMAC.
#include "sdk/crypto/sig/sphincsplus/spx_sha256.h"

#include <atomic>
#include <cstring>

#if defined(__x86_64__) || defined(__i386__)
#define SPX_SHA256_X86 1
#include <cpuid.h>
#include <immintrin.h>
#else
// Defining the macro as 0 here lets the code below test it with a plain #if on either platform.
#define SPX_SHA256_X86 0
#endif

namespace zyr_sphincsplus {

namespace {

// Each byte is widened to uint32_t before the shift; a plain uint8_t would be promoted to signed
// int, and a byte of 0x80 or more would not fit there after a shift by 24.
inline uint32_t s_load_be32(const uint8_t *x)
{
    return (uint32_t(x[0]) << 24) | (uint32_t(x[1]) << 16) | (uint32_t(x[2]) << 8) | uint32_t(x[3]);
}

inline void s_store_be32(uint8_t *x, uint32_t u)
{
    x[0] = uint8_t(u >> 24); x[1] = uint8_t(u >> 16); x[2] = uint8_t(u >> 8); x[3] = uint8_t(u);
}

inline uint64_t s_load_be64(const uint8_t *x)
{
    return (uint64_t(s_load_be32(x)) << 32) | s_load_be32(x + 4);
}

inline void s_store_be64(uint8_t *x, uint64_t u)
{
    s_store_be32(x, uint32_t(u >> 32));
    s_store_be32(x + 4, uint32_t(u));
}

// c must lie in 1..31: a count of 0 would shift left by 32, which is undefined for a 32-bit word.
// The callers pass fixed counts from 2 to 25.
inline uint32_t s_rotr(uint32_t x, int c) { return (x >> c) | (x << (32 - c)); }

// One constant for each round. The portable code indexes it by round number, the SHA-NI code reads
// it four words at a time, so the order must stay that of the rounds.
alignas(16) const uint32_t s_k[64] = {
    0x428a2f98, 0x71374491, 0xb5c0fbcf, 0xe9b5dba5, 0x3956c25b, 0x59f111f1, 0x923f82a4, 0xab1c5ed5,
    0xd807aa98, 0x12835b01, 0x243185be, 0x550c7dc3, 0x72be5d74, 0x80deb1fe, 0x9bdc06a7, 0xc19bf174,
    0xe49b69c1, 0xefbe4786, 0x0fc19dc6, 0x240ca1cc, 0x2de92c6f, 0x4a7484aa, 0x5cb0a9dc, 0x76f988da,
    0x983e5152, 0xa831c66d, 0xb00327c8, 0xbf597fc7, 0xc6e00bf3, 0xd5a79147, 0x06ca6351, 0x14292967,
    0x27b70a85, 0x2e1b2138, 0x4d2c6dfc, 0x53380d13, 0x650a7354, 0x766a0abb, 0x81c2c92e, 0x92722c85,
    0xa2bfe8a1, 0xa81a664b, 0xc24b8b70, 0xc76c51a3, 0xd192e819, 0xd6990624, 0xf40e3585, 0x106aa070,
    0x19a4c116, 0x1e376c08, 0x2748774c, 0x34b0bcb5, 0x391c0cb3, 0x4ed8aa4a, 0x5b9cca4f, 0x682e6ff3,
    0x748f82ee, 0x78a5636f, 0x84c87814, 0x8cc70208, 0x90befffa, 0xa4506ceb, 0xbef9a3f7, 0xc67178f2,
};

// Kept as big-endian bytes, the form a state has in memory, so sha256_inc_init can copy it in
// without conversion.
const uint8_t s_iv[32] = {
    0x6a, 0x09, 0xe6, 0x67, 0xbb, 0x67, 0xae, 0x85, 0x3c, 0x6e, 0xf3, 0x72, 0xa5, 0x4f, 0xf5, 0x3a,
    0x51, 0x0e, 0x52, 0x7f, 0x9b, 0x05, 0x68, 0x8c, 0x1f, 0x83, 0xd9, 0xab, 0x5b, 0xe0, 0xcd, 0x19,
};

// ---- the portable compression: every round written out, the schedule in a 16-word ring ----

#define SPX_CH(x, y, z) ((z) ^ ((x) & ((y) ^ (z))))
#define SPX_MAJ(x, y, z) (((x) & (y)) | ((z) & ((x) | (y))))
#define SPX_S0(x) (s_rotr(x, 2) ^ s_rotr(x, 13) ^ s_rotr(x, 22))
#define SPX_S1(x) (s_rotr(x, 6) ^ s_rotr(x, 11) ^ s_rotr(x, 25))
#define SPX_G0(x) (s_rotr(x, 7) ^ s_rotr(x, 18) ^ ((x) >> 3))
#define SPX_G1(x) (s_rotr(x, 17) ^ s_rotr(x, 19) ^ ((x) >> 10))
// Round i of a block (i mod 16 picks the schedule word); the eight working words rotate by
// naming, never by moving.
#define SPX_ROUND(a, b, c, d, e, f, g, h, i, wi)                                      \
    do {                                                                              \
        uint32_t t1_ = (h) + SPX_S1(e) + SPX_CH(e, f, g) + s_k[i] + (wi);             \
        (d) += t1_;                                                                   \
        (h) = t1_ + SPX_S0(a) + SPX_MAJ(a, b, c);                                     \
    } while (0)
// The ring slot j & 15 still holds word j - 16, so adding the other three terms in place yields
// word j. For j = 16, w[0] gains terms from w[14], w[9] and w[1]. It changes the ring, so it must
// be evaluated exactly once per round, in rising j; SPX_ROUND uses its wi argument once for that
// reason.
#define SPX_EXPAND(w, j) \
    (w[(j) & 15] += SPX_G1(w[((j) - 2) & 15]) + w[((j) - 7) & 15] + SPX_G0(w[((j) - 15) & 15]))
// After eight rounds the rotated names are back where they began, so the groups can follow each
// other and the final additions can pair s[0] with a, s[1] with b and so on.
#define SPX_EIGHT(i, W)                                      \
    SPX_ROUND(a, b, c, d, e, f, g, h, (i) + 0, W((i) + 0));  \
    SPX_ROUND(h, a, b, c, d, e, f, g, (i) + 1, W((i) + 1));  \
    SPX_ROUND(g, h, a, b, c, d, e, f, (i) + 2, W((i) + 2));  \
    SPX_ROUND(f, g, h, a, b, c, d, e, (i) + 3, W((i) + 3));  \
    SPX_ROUND(e, f, g, h, a, b, c, d, (i) + 4, W((i) + 4));  \
    SPX_ROUND(d, e, f, g, h, a, b, c, (i) + 5, W((i) + 5));  \
    SPX_ROUND(c, d, e, f, g, h, a, b, (i) + 6, W((i) + 6));  \
    SPX_ROUND(b, c, d, e, f, g, h, a, (i) + 7, W((i) + 7))
#define SPX_WLOAD(j) (w[j])
#define SPX_WNEXT(j) (SPX_EXPAND(w, j))

size_t s_blocks_portable(uint8_t *statebytes, const uint8_t *in, size_t inlen)
{
    uint32_t s[8];
    for (int i = 0; i < 8; i++)
        s[i] = s_load_be32(statebytes + 4 * i);
    while (inlen >= 64) {
        uint32_t w[16];
        for (int i = 0; i < 16; i++)
            w[i] = s_load_be32(in + 4 * i);
        uint32_t a = s[0], b = s[1], c = s[2], d = s[3], e = s[4], f = s[5], g = s[6], h = s[7];
        // The first sixteen rounds use the block's words as loaded; from round 16 on SPX_WNEXT
        // makes each word just before its round consumes it.
        SPX_EIGHT(0, SPX_WLOAD);
        SPX_EIGHT(8, SPX_WLOAD);
        SPX_EIGHT(16, SPX_WNEXT);
        SPX_EIGHT(24, SPX_WNEXT);
        SPX_EIGHT(32, SPX_WNEXT);
        SPX_EIGHT(40, SPX_WNEXT);
        SPX_EIGHT(48, SPX_WNEXT);
        SPX_EIGHT(56, SPX_WNEXT);
        s[0] += a; s[1] += b; s[2] += c; s[3] += d; s[4] += e; s[5] += f; s[6] += g; s[7] += h;
        in += 64;
        inlen -= 64;
    }
    // The state is written back even when no whole block was given; it then gets the same bytes it
    // had.
    for (int i = 0; i < 8; i++)
        s_store_be32(statebytes + 4 * i, s[i]);
    return inlen;
}

#undef SPX_WNEXT
#undef SPX_WLOAD
#undef SPX_EIGHT
#undef SPX_EXPAND
#undef SPX_ROUND
#undef SPX_G1
#undef SPX_G0
#undef SPX_S1
#undef SPX_S0
#undef SPX_MAJ
#undef SPX_CH

#if SPX_SHA256_X86
// ---- the SHA extensions (SHA-NI): four rounds a pair of instructions ----
// The state lives in two registers as ABEF and CDGH, as sha256rnds2 wants it.

// L independent states, each compressing `blocks` blocks of its own input, their rounds
// interleaved: one lane's sha256rnds2 waits on the one before it, so a second lane fills the
// gaps (the states and inputs of the lanes are apart; L is 1 or 2, as the 16 registers hold
// two lanes' state and schedule).
template <int L>
__attribute__((target("sha,sse4.1,ssse3")))
void s_lanes_shani(uint8_t *const *statebytes, const uint8_t *const *in, size_t blocks)
{
    // Big-endian words to and from lanes: reverse the bytes of every 32-bit lane.
    const __m128i bswap = _mm_set_epi64x(0x0c0d0e0f08090a0bULL, 0x0405060700010203ULL);
    // The function is compiled for SHA, SSE4.1 and SSSE3 instructions, so it may be entered only
    // after s_cpu_has_shani() has returned true; on another processor it would fault.
    __m128i st0[L], st1[L];
    for (int l = 0; l < L; l++) {
        __m128i tmp = _mm_shuffle_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i *>(statebytes[l])), bswap);
        __m128i efgh = _mm_shuffle_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i *>(statebytes[l] + 16)), bswap);
        tmp = _mm_shuffle_epi32(tmp, 0xB1);           // CDAB
        efgh = _mm_shuffle_epi32(efgh, 0x1B);         // EFGH
        st0[l] = _mm_alignr_epi8(tmp, efgh, 8);       // ABEF
        st1[l] = _mm_blend_epi16(efgh, tmp, 0xF0);    // CDGH
    }
    const __m128i *k = reinterpret_cast<const __m128i *>(s_k);
    // The registers keep the ABEF/CDGH order from block to block; the repacking at both ends is
    // paid once per call, however many blocks there are.
    for (size_t b = 0; b < blocks; b++) {
        __m128i abef[L], cdgh[L], m[L][4];
        for (int l = 0; l < L; l++) {
            // The state before the block is kept, because SHA-256 adds it to the result of the 64
            // rounds.
            abef[l] = st0[l];
            cdgh[l] = st1[l];
            for (int i = 0; i < 4; i++)
                m[l][i] = _mm_shuffle_epi8(
                    _mm_loadu_si128(reinterpret_cast<const __m128i *>(in[l] + 64 * b) + i), bswap);
        }
        // Group g runs rounds 4g..4g+3 over m[g % 4]; meanwhile the schedule makes the words
        // of group g + 1 (sha256msg2) and starts those of group g + 3 (sha256msg1).
#pragma GCC unroll 16
        for (int g = 0; g < 16; g++) {
            const __m128i kg = _mm_loadu_si128(k + g);
            __m128i msg[L];
            for (int l = 0; l < L; l++) {
                msg[l] = _mm_add_epi32(m[l][g & 3], kg);
                // Two rounds, using the low two words of msg. The instruction returns the new
                // ABEF, while the old ABEF is now CDGH, so the two registers swap roles here and
                // the second call below swaps them back.
                st1[l] = _mm_sha256rnds2_epu32(st1[l], st0[l], msg[l]);
            }
            for (int l = 0; l < L; l++) {
                __m128i &cur = m[l][g & 3], &prev = m[l][(g + 3) & 3], &next = m[l][(g + 1) & 3];
                // Groups 0 to 3 use the loaded words, so the first words to be made are those of
                // group 4, at g = 3; the last are those of group 15, at g = 14.
                if (g >= 3 && g < 15) {
                    // This reads prev, so it has to come before the sha256msg1 step below
                    // overwrites prev. The shift by 4 bytes picks the words seven places back from
                    // the ones being made.
                    next = _mm_add_epi32(next, _mm_alignr_epi8(cur, prev, 4));
                    next = _mm_sha256msg2_epu32(next, cur);
                }
                // The shuffle brings the high two words of msg down, where the instruction looks
                // for them, for the second pair of rounds.
                st0[l] = _mm_sha256rnds2_epu32(st0[l], st1[l], _mm_shuffle_epi32(msg[l], 0x0E));
                // The words of group g - 1 become the start of group g + 3. At g = 12 that is
                // group 15, the last one, so later groups have nothing to start.
                if (g >= 1 && g <= 12)
                    prev = _mm_sha256msg1_epu32(prev, cur);
            }
        }
        for (int l = 0; l < L; l++) {
            st0[l] = _mm_add_epi32(st0[l], abef[l]);
            st1[l] = _mm_add_epi32(st1[l], cdgh[l]);
        }
    }
    for (int l = 0; l < L; l++) {
        __m128i feba = _mm_shuffle_epi32(st0[l], 0x1B);        // FEBA
        __m128i dchg = _mm_shuffle_epi32(st1[l], 0xB1);        // DCHG
        __m128i dcba = _mm_blend_epi16(feba, dchg, 0xF0);      // DCBA
        __m128i hgfe = _mm_alignr_epi8(dchg, feba, 8);         // HGFE
        _mm_storeu_si128(reinterpret_cast<__m128i *>(statebytes[l]), _mm_shuffle_epi8(dcba, bswap));
        _mm_storeu_si128(reinterpret_cast<__m128i *>(statebytes[l] + 16), _mm_shuffle_epi8(hgfe, bswap));
    }
}

size_t s_blocks_shani(uint8_t *statebytes, const uint8_t *in, size_t inlen)
{
    uint8_t *states[1] = {statebytes};
    const uint8_t *ins[1] = {in};
    s_lanes_shani<1>(states, ins, inlen / 64);
    // The count left over, as the portable path returns it, so callers need not know which path
    // ran.
    return inlen % 64;
}

// Leaf 1 reports SSSE3 and SSE4.1 in ecx bits 9 and 19, leaf 7 the SHA extensions in ebx bit 29.
// All three are needed, since s_lanes_shani is compiled to use them all.
bool s_cpu_has_shani()
{
    unsigned a = 0, b = 0, c = 0, d = 0;
    if (!__get_cpuid(1, &a, &b, &c, &d))
        return false;
    const bool ssse3 = c & (1u << 9), sse41 = c & (1u << 19);
    // Leaf 7 is read only if the processor reports it, as the answer to an unsupported leaf says
    // nothing about these features.
    if (__get_cpuid_max(0, nullptr) < 7)
        return false;
    __cpuid_count(7, 0, a, b, c, d);
    return ssse3 && sse41 && (b & (1u << 29));
}
#endif

// Relaxed access is enough: the flag guards no other data, and both paths give the same digest, so
// a thread that sees a change late still hashes correctly.
std::atomic<bool> s_portable_forced{false};

bool s_use_shani()
{
#if SPX_SHA256_X86
    // The processor is asked once, on the first call, and static initialisation makes that safe
    // between threads. The force flag is read on every call, so it can be switched at any time.
    static const bool has = s_cpu_has_shani();
    return has && !s_portable_forced.load(std::memory_order_relaxed);
#else
    return false;
#endif
}

} // namespace

size_t crypto_hashblocks_sha256(uint8_t *statebytes, const uint8_t *in, size_t inlen)
{
#if SPX_SHA256_X86
    if (s_use_shani())
        return s_blocks_shani(statebytes, in, inlen);
#endif
    return s_blocks_portable(statebytes, in, inlen);
}

void crypto_hashblock_sha256_x2(uint8_t *state_a, uint8_t *state_b, const uint8_t *block_a, const uint8_t *block_b)
{
#if SPX_SHA256_X86
    if (s_use_shani()) {
        uint8_t *states[2] = {state_a, state_b};
        const uint8_t *ins[2] = {block_a, block_b};
        s_lanes_shani<2>(states, ins, 1);
        return;
    }
#endif
    // Without SHA-NI the two compressions run one after the other, with the same results.
    s_blocks_portable(state_a, block_a, 64);
    s_blocks_portable(state_b, block_b, 64);
}

size_t crypto_hashblocks_sha256_portable(uint8_t *statebytes, const uint8_t *in, size_t inlen)
{
    return s_blocks_portable(statebytes, in, inlen);
}

bool sha256_has_shani()
{
#if SPX_SHA256_X86
    static const bool has = s_cpu_has_shani();
    return has;
#else
    return false;
#endif
}

size_t crypto_hashblocks_sha256_shani(uint8_t *statebytes, const uint8_t *in, size_t inlen)
{
#if SPX_SHA256_X86
    // Asks only about the processor and not about s_portable_forced, so this path stays reachable
    // while that switch is set.
    if (sha256_has_shani())
        return s_blocks_shani(statebytes, in, inlen);
#endif
    return s_blocks_portable(statebytes, in, inlen);
}

void sha256_force_portable(bool on)
{
    s_portable_forced.store(on, std::memory_order_relaxed);
}

void sha256_inc_init(uint8_t *state)
{
    memcpy(state, s_iv, 32);
    memset(state + 32, 0, 8);
}

void sha256_inc_blocks(uint8_t *state, const uint8_t *in, size_t inblocks)
{
    // The compression touches just the first 32 bytes of the state, so the running byte count
    // behind them is kept up here. sha256_inc_finalize relies on it for the length field.
    uint64_t bytes = s_load_be64(state + 32);
    crypto_hashblocks_sha256(state, in, 64 * inblocks);
    s_store_be64(state + 32, bytes + 64 * uint64_t(inblocks));
}

// Ends the message with the last inlen bytes, which may be any number, zero included. The state is
// consumed: it holds the padded result afterwards, so a state that is to be reused, such as a
// seeded one, must be copied first.
void sha256_inc_finalize(uint8_t *out, uint8_t *state, const uint8_t *in, size_t inlen)
{
    // The total covers blocks compressed earlier. A seeded state with 64 bytes behind it and 38
    // more gives 102 bytes, written below as 816 bits.
    uint64_t bytes = s_load_be64(state + 32) + inlen;
    size_t rest = crypto_hashblocks_sha256(state, in, inlen);
    in += inlen - rest;
    uint8_t pad[128] = {0};
    // With nothing left over, in may be null, and memcpy must not be given a null pointer.
    if (rest)
        memcpy(pad, in, rest);
    pad[rest] = 0x80;
    // The 0x80 byte and the 8-byte length need 9 bytes. A rest of 55 just fills one block; a rest
    // of 56 needs a second.
    size_t padlen = rest < 56 ? 64 : 128;
    s_store_be64(pad + padlen - 8, bytes << 3);
    crypto_hashblocks_sha256(state, pad, padlen);
    memcpy(out, state, 32);
}

void sha256(uint8_t *out, const uint8_t *in, size_t inlen)
{
    uint8_t state[SPX_SHA256_STATE_BYTES];
    sha256_inc_init(state);
    sha256_inc_finalize(out, state, in, inlen);
}

void SPX_mgf1_256(uint8_t *out, unsigned long outlen, const uint8_t *in, unsigned long inlen)
{
    // The seed is hashed afresh for every counter; seeds here are short (at most 64 bytes
    // plus the counter), so a small stack buffer holds seed and counter together.
    uint8_t buf[128 + 4];
    // inbuf points at the stack buffer for seeds up to 128 bytes and at heap memory beyond that.
    // heap stays null in the first case, and delete[] on null does nothing.
    uint8_t *inbuf = buf;
    uint8_t *heap = nullptr;
    if (inlen + 4 > sizeof(buf)) {
        heap = new uint8_t[inlen + 4];
        inbuf = heap;
    }
    if (inlen)
        memcpy(inbuf, in, inlen);
    uint8_t digest[32];
    for (uint32_t counter = 0; outlen > 0; counter++) {
        // Only the four counter bytes behind the seed change between rounds; the seed is copied
        // once.
        s_store_be32(inbuf + inlen, counter);
        size_t take = outlen < 32 ? outlen : 32;
        // Full digests go straight to out; a shorter last piece goes through digest so that
        // nothing is written past outlen. For outlen 34, counter 0 gives 32 bytes and counter 1
        // the last 2.
        if (take == 32) {
            sha256(out, inbuf, inlen + 4);
        } else {
            sha256(digest, inbuf, inlen + 4);
            memcpy(out, digest, take);
        }
        out += take;
        outlen -= take;
    }
    delete[] heap;
}

void SPX_hmac_sha256(uint8_t out[32], const uint8_t *key, size_t keylen,
                     const uint8_t *in1, size_t in1len, const uint8_t *in2, size_t in2len)
{
    // The key is padded with zeros to one full block, so both the inner and the outer hash begin
    // with a whole block.
    uint8_t pad[64] = {0};
    if (keylen > 64)
        sha256(pad, key, keylen); // a long key is replaced by its digest, as HMAC defines
    else if (keylen)
        memcpy(pad, key, keylen);
    uint8_t state[SPX_SHA256_STATE_BYTES];
    uint8_t block[64];

    // Inner hash over ipad || in1 || in2, streamed so the message never needs copying.
    for (int i = 0; i < 64; i++)
        block[i] = pad[i] ^ 0x36;
    sha256_inc_init(state);
    sha256_inc_blocks(state, block, 1);
    // fill counts the bytes waiting in block, whose ipad content has been compressed and may be
    // overwritten. It stays below 64 between steps.
    size_t fill = 0;
    const uint8_t *parts[2] = {in1, in2};
    size_t lens[2] = {in1len, in2len};
    for (int p = 0; p < 2; p++) {
        const uint8_t *src = parts[p];
        size_t len = lens[p];
        // Tops up a block begun by the previous part. With in1 of 16 bytes and in2 of 100, this
        // takes 48 bytes and compresses the block, and the remaining 52 wait for the finalize.
        if (fill && len) {
            size_t take = 64 - fill < len ? 64 - fill : len;
            memcpy(block + fill, src, take);
            fill += take; src += take; len -= take;
            if (fill == 64) {
                sha256_inc_blocks(state, block, 1);
                fill = 0;
            }
        }
        // Bytes can remain here only if fill is 0, since the step above either filled the block or
        // used up the part. Whole blocks can therefore be hashed directly from src without
        // breaking the byte order.
        if (len >= 64) {
            size_t whole = len / 64;
            sha256_inc_blocks(state, src, whole);
            src += 64 * whole; len -= 64 * whole;
        }
        if (len) {
            memcpy(block + fill, src, len);
            fill += len;
        }
    }
    uint8_t inner[32];
    sha256_inc_finalize(inner, state, block, fill);

    uint8_t outer[64 + 32];
    for (int i = 0; i < 64; i++)
        outer[i] = pad[i] ^ 0x5c;
    memcpy(outer + 64, inner, 32);
    sha256(out, outer, sizeof(outer));
}

}  // namespace zyr_sphincsplus
