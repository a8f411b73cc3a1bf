/*
 * Keccak-f[1600]: theta, rho, pi, chi, iota for 24 rounds, in the lane-complementing form.
 * Every lane is a named local so that the compiler keeps the state in registers, and two
 * sets of locals take turns as input and output of a round, so nothing is copied between
 * rounds. Six lanes are kept complemented while the rounds run; chi then needs one NOT per
 * plane instead of five, the rest become AND/OR. No table is indexed by data, so the time does
 * not depend on the state. At the end, the same permutation on four states at once.
 */
#include "sdk/core/zyr_keccak_f1600.h"

#include <cstring>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
// Permutes 25-lane Keccak states, one at a time or four together. KeccakF1600_StatePermute and
// zyr_keccak_f1600_absorb are thin entries to s_keccak, which loads the state into locals, runs
// the rounds and writes it back. zyr_keccak_f1600_x4_permute picks between s_x4_avx2 and
// s_x4_portable by a processor check made once. Both give the same result, and
// zyr_keccak_f1600_x4_fast tells which one runs. Apart from that cached check and the constant
// table, no data is shared between calls, so different states can be permuted on different
// threads. Padding and output are left to the caller.
#define ZYR_KECCAK_X4_AVX2 1
#endif

// Keccak defines lanes as little-endian. s_load_lane copies bytes without swapping, and the byte
// shuffles of the four-state form also rely on this order, so a big-endian build has to stop here.
static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "lanes are read from the input in host order");

namespace {

// One constant per round, XORed into lane (0,0) only. The order matters: both the single-state and
// the four-state loops index the table by round number.
constexpr uint64_t KeccakF_RoundConstants[24] = {
    0x0000000000000001ULL, 0x0000000000008082ULL, 0x800000000000808AULL, 0x8000000080008000ULL, 0x000000000000808BULL,
    0x0000000080000001ULL, 0x8000000080008081ULL, 0x8000000000008009ULL, 0x000000000000008AULL, 0x0000000000000088ULL,
    0x0000000080008009ULL, 0x000000008000000AULL, 0x000000008000808BULL, 0x800000000000008BULL, 0x8000000000008089ULL,
    0x8000000000008003ULL, 0x8000000000008002ULL, 0x8000000000000080ULL, 0x000000000000800AULL, 0x800000008000000AULL,
    0x8000000080008081ULL, 0x8000000000008080ULL, 0x0000000080000001ULL, 0x8000000080008008ULL,
};

inline uint64_t s_rol(uint64_t v, unsigned n)
{
    // With n equal to 0 the right shift would be by 64, which is undefined in C++. That is why the
    // unrotated lane (0,0) is written in the round without a call to this function.
    return (v << n) | (v >> (64 - n));  // n is 1..63 at every call
}

inline uint64_t s_load_lane(const unsigned char *p)
{
    // memcpy lets p have any alignment; input data comes as plain bytes, and reading it through a
    // uint64_t pointer would break the alignment and aliasing rules.
    uint64_t v;
    memcpy(&v, p, 8);
    return v;
}

// One round from the lanes A.. into the lanes E... Each block of five b's is one output plane
// after theta, rho and pi; its chi mixes AND, OR and NOT so that the lanes kept complemented
// come out complemented again. (Gathering the next round's column parities during chi instead
// keeps five more values live and measured slower here.)
#define ZYR_KECCAK_ROUND(A, E, rc)                                                             \
    do {                                                                                       \
        const uint64_t c0 = A##00 ^ A##01 ^ A##02 ^ A##03 ^ A##04;                             \
        const uint64_t c1 = A##10 ^ A##11 ^ A##12 ^ A##13 ^ A##14;                             \
        const uint64_t c2 = A##20 ^ A##21 ^ A##22 ^ A##23 ^ A##24;                             \
        const uint64_t c3 = A##30 ^ A##31 ^ A##32 ^ A##33 ^ A##34;                             \
        const uint64_t c4 = A##40 ^ A##41 ^ A##42 ^ A##43 ^ A##44;                             \
        const uint64_t d0 = c4 ^ s_rol(c1, 1), d1 = c0 ^ s_rol(c2, 1), d2 = c1 ^ s_rol(c3, 1); \
        const uint64_t d3 = c2 ^ s_rol(c4, 1), d4 = c3 ^ s_rol(c0, 1);                         \
        uint64_t b0, b1, b2, b3, b4;                                                           \
        b0 = A##00 ^ d0;                                                                       \
        b1 = s_rol(A##11 ^ d1, 44);                                                            \
        b2 = s_rol(A##22 ^ d2, 43);                                                            \
        b3 = s_rol(A##33 ^ d3, 21);                                                            \
        b4 = s_rol(A##44 ^ d4, 14);                                                            \
        E##00 = b0 ^ (b1 | b2) ^ (rc);                                                         \
        E##10 = b1 ^ (~b2 | b3);                                                               \
        E##20 = b2 ^ (b3 & b4);                                                                \
        E##30 = b3 ^ (b4 | b0);                                                                \
        E##40 = b4 ^ (b0 & b1);                                                                \
        b0 = s_rol(A##30 ^ d3, 28);                                                            \
        b1 = s_rol(A##41 ^ d4, 20);                                                            \
        b2 = s_rol(A##02 ^ d0, 3);                                                             \
        b3 = s_rol(A##13 ^ d1, 45);                                                            \
        b4 = s_rol(A##24 ^ d2, 61);                                                            \
        E##01 = b0 ^ (b1 | b2);                                                                \
        E##11 = b1 ^ (b2 & b3);                                                                \
        E##21 = b2 ^ (b3 | ~b4);                                                               \
        E##31 = b3 ^ (b4 | b0);                                                                \
        E##41 = b4 ^ (b0 & b1);                                                                \
        b0 = s_rol(A##10 ^ d1, 1);                                                             \
        b1 = s_rol(A##21 ^ d2, 6);                                                             \
        b2 = s_rol(A##32 ^ d3, 25);                                                            \
        b3 = s_rol(A##43 ^ d4, 8);                                                             \
        b4 = s_rol(A##04 ^ d0, 18);                                                            \
        E##02 = b0 ^ (b1 | b2);                                                                \
        E##12 = b1 ^ (b2 & b3);                                                                \
        E##22 = b2 ^ (~b3 & b4);                                                               \
        E##32 = ~b3 ^ (b4 | b0);                                                               \
        E##42 = b4 ^ (b0 & b1);                                                                \
        b0 = s_rol(A##40 ^ d4, 27);                                                            \
        b1 = s_rol(A##01 ^ d0, 36);                                                            \
        b2 = s_rol(A##12 ^ d1, 10);                                                            \
        b3 = s_rol(A##23 ^ d2, 15);                                                            \
        b4 = s_rol(A##34 ^ d3, 56);                                                            \
        E##03 = b0 ^ (b1 & b2);                                                                \
        E##13 = b1 ^ (b2 | b3);                                                                \
        E##23 = b2 ^ (~b3 | b4);                                                               \
        E##33 = ~b3 ^ (b4 & b0);                                                               \
        E##43 = b4 ^ (b0 | b1);                                                                \
        b0 = s_rol(A##20 ^ d2, 62);                                                            \
        b1 = s_rol(A##31 ^ d3, 55);                                                            \
        b2 = s_rol(A##42 ^ d4, 39);                                                            \
        b3 = s_rol(A##03 ^ d0, 41);                                                            \
        b4 = s_rol(A##14 ^ d1, 2);                                                             \
        E##04 = b0 ^ (~b1 & b2);                                                               \
        E##14 = ~b1 ^ (b2 | b3);                                                               \
        E##24 = b2 ^ (b3 & b4);                                                                \
        E##34 = b3 ^ (b4 | b0);                                                                \
        E##44 = b4 ^ (b0 & b1);                                                                \
    } while (0)

/* Runs the permutation once (data == nullptr), or XORs each of `blocks` blocks of `lanes`
 * lanes from data into the state and permutes after each. The state stays in locals from the
 * first block to the last. Lanes (1,0) (2,0) (3,1) (2,2) (2,3) (0,4) are complemented on the
 * way in and out; XORing input into a complemented lane keeps it complemented. */
__attribute__((always_inline)) inline void s_keccak(uint64_t st[25], const unsigned char *data, size_t blocks,
                                                    unsigned lanes)
{
    // Local aXY holds lane x = X, y = Y, which is st[X + 5 * Y]; a31, for example, is st[8]. The
    // six NOTs here and the six at the write-back must name the same lanes that the chi lines of
    // ZYR_KECCAK_ROUND expect, so none of them can be changed alone.
    uint64_t a00 = st[0], a10 = ~st[1], a20 = ~st[2], a30 = st[3], a40 = st[4];
    uint64_t a01 = st[5], a11 = st[6], a21 = st[7], a31 = ~st[8], a41 = st[9];
    uint64_t a02 = st[10], a12 = st[11], a22 = ~st[12], a32 = st[13], a42 = st[14];
    uint64_t a03 = st[15], a13 = st[16], a23 = ~st[17], a33 = st[18], a43 = st[19];
    uint64_t a04 = ~st[20], a14 = st[21], a24 = st[22], a34 = st[23], a44 = st[24];
    // Left without a value on purpose: the first round of each pair writes all 25 before the
    // second one reads them.
    uint64_t e00, e10, e20, e30, e40, e01, e11, e21, e31, e41, e02, e12, e22, e32, e42;
    uint64_t e03, e13, e23, e33, e43, e04, e14, e24, e34, e44;
    // With zero blocks no round runs, and the NOTs on the way in and out cancel, so the state
    // comes back unchanged.
    for (size_t blk = 0; blk < blocks; blk++) {
        // The plain permutation passes null and goes straight to the rounds; lanes is not looked
        // at in that case.
        if (data) {
            // Blocks lie back to back without alignment needs. With 17 lanes a block is 136 bytes,
            // so block 1 starts at byte 136.
            const unsigned char *p = data + blk * 8 * lanes;
            // The jump enters at the highest lane of the block and falls through to lane 0, so
            // exactly `lanes` loads happen and nothing past the block is read. With lanes = 17 it
            // enters at case 17, which XORs bytes 128 to 135 into a13, as lane 16 is (16 % 5, 16 /
            // 5) = (1, 3). Lanes above that keep their value, as a sponge's capacity must.
            switch (lanes) {  // lane i of the block goes to lane (i % 5, i / 5)
            case 25: a44 ^= s_load_lane(p + 192); [[fallthrough]];
            case 24: a34 ^= s_load_lane(p + 184); [[fallthrough]];
            case 23: a24 ^= s_load_lane(p + 176); [[fallthrough]];
            case 22: a14 ^= s_load_lane(p + 168); [[fallthrough]];
            case 21: a04 ^= s_load_lane(p + 160); [[fallthrough]];
            case 20: a43 ^= s_load_lane(p + 152); [[fallthrough]];
            case 19: a33 ^= s_load_lane(p + 144); [[fallthrough]];
            case 18: a23 ^= s_load_lane(p + 136); [[fallthrough]];
            case 17: a13 ^= s_load_lane(p + 128); [[fallthrough]];
            case 16: a03 ^= s_load_lane(p + 120); [[fallthrough]];
            case 15: a42 ^= s_load_lane(p + 112); [[fallthrough]];
            case 14: a32 ^= s_load_lane(p + 104); [[fallthrough]];
            case 13: a22 ^= s_load_lane(p + 96); [[fallthrough]];
            case 12: a12 ^= s_load_lane(p + 88); [[fallthrough]];
            case 11: a02 ^= s_load_lane(p + 80); [[fallthrough]];
            case 10: a41 ^= s_load_lane(p + 72); [[fallthrough]];
            case 9: a31 ^= s_load_lane(p + 64); [[fallthrough]];
            case 8: a21 ^= s_load_lane(p + 56); [[fallthrough]];
            case 7: a11 ^= s_load_lane(p + 48); [[fallthrough]];
            case 6: a01 ^= s_load_lane(p + 40); [[fallthrough]];
            case 5: a40 ^= s_load_lane(p + 32); [[fallthrough]];
            case 4: a30 ^= s_load_lane(p + 24); [[fallthrough]];
            case 3: a20 ^= s_load_lane(p + 16); [[fallthrough]];
            case 2: a10 ^= s_load_lane(p + 8); [[fallthrough]];
            // Reached directly when a block is a single lane, and by fall-through from every
            // larger size.
            default: a00 ^= s_load_lane(p);
            }
        }
        // Two rounds a pass, a to e and back to a. Since 24 is even, the result ends in the a
        // locals, where the next block's XOR and the final write-back expect it.
        for (int round = 0; round < 24; round += 2) {
            // Theta moves the complements before chi sees them. Columns 0, 1 and 3 hold one
            // complemented lane each and column 2 holds three, so c0 to c3 come out complemented
            // and c4 does not; hence d0 and d3 are complemented and d1, d2 and d4 are plain. For
            // the first plane this makes b0, b2 and b3 complemented. The true value of E00, ~b0 ^
            // (~b1 & ~b2), then equals b0 ^ (b1 | b2), plain again, while E10 and E20 come out
            // complemented as the next round needs.
            ZYR_KECCAK_ROUND(a, e, KeccakF_RoundConstants[round]);
            ZYR_KECCAK_ROUND(e, a, KeccakF_RoundConstants[round + 1]);
        }
    }
    // Undoes the complements of the load, so callers see ordinary lanes and may mix this form with
    // any other implementation of the permutation between calls.
    st[0] = a00, st[1] = ~a10, st[2] = ~a20, st[3] = a30, st[4] = a40;
    st[5] = a01, st[6] = a11, st[7] = a21, st[8] = ~a31, st[9] = a41;
    st[10] = a02, st[11] = a12, st[12] = ~a22, st[13] = a32, st[14] = a42;
    st[15] = a03, st[16] = a13, st[17] = ~a23, st[18] = a33, st[19] = a43;
    st[20] = ~a04, st[21] = a14, st[22] = a24, st[23] = a34, st[24] = a44;
}

#undef ZYR_KECCAK_ROUND

}  // namespace

// One block without data means 24 rounds and no XOR. As s_keccak is always inlined and the pointer
// is a constant null here, the compiler can drop the whole input switch from this copy.
void KeccakF1600_StatePermute(uint64_t state[25]) { s_keccak(state, nullptr, 1, 0); }

// Absorbs whole blocks only and returns the bytes it used; the caller keeps the rest for later or
// pads it. With 17 lanes and 300 bytes, two blocks of 136 are taken, 272 is returned and 28 bytes
// remain. Input shorter than a block returns 0 and leaves the state as it was.
size_t zyr_keccak_f1600_absorb(uint64_t state[25], const unsigned char *data, size_t len, unsigned lanes)
{
    // The bound of 25 is the whole state. A larger count would match no case of the switch and
    // fall to its default, mixing in just one lane per block; zero lanes would divide by zero
    // below. The return value 0 is the same as for input that is too short.
    if (!state || !data || lanes == 0 || lanes > 25)
        return 0;
    const size_t blocks = len / (8 * (size_t)lanes);
    // All blocks go in one call, so the state is loaded and stored once however long the input is,
    // instead of once per block.
    s_keccak(state, data, blocks, lanes);
    return blocks * 8 * lanes;
}

/*
 * Four states at once with AVX2: each of the 25 lanes is one 256-bit register holding that lane
 * of the four states, so a round is the single-state round with every 64-bit operation made
 * four-wide (the plain form, chi as a ^ (~b & c)). Rotations are two shifts and an OR, the
 * byte-sized ones (8 and 56) one byte shuffle. Processors without AVX2 permute the four states
 * one after another.
 */
namespace {

// Runs the four states in turn through the single-state code. The states are interleaved: lane i
// of state j is state[4 * i + j], so lane 7 of state 2 is at index 30. s_x4_avx2 depends on the
// same layout, which puts the four copies of a lane next to each other.
void s_x4_portable(uint64_t state[100])
{
    for (int j = 0; j < 4; j++) {
        // The single-state permutation needs its 25 lanes adjacent, so each state is gathered
        // here, permuted and scattered back to the same places. The other three are not touched in
        // that pass.
        uint64_t one[25];
        for (int i = 0; i < 25; i++)
            one[i] = state[4 * i + j];
        KeccakF1600_StatePermute(one);
        for (int i = 0; i < 25; i++)
            state[4 * i + j] = one[i];
    }
}

#ifdef ZYR_KECCAK_X4_AVX2

// Turns on AVX2 for the marked functions alone, so the rest of the program can be built for
// processors without it. The price is that marked code may run only after s_x4_has_avx2 said yes.
// The rotation helper carries the mark too, since the compiler cannot use or inline these
// intrinsics across functions with mismatched targets.
#define ZYR_X4 __attribute__((target("avx2")))

// Rotates each of the four 64-bit lanes left by N. N is a template argument so that the branch is
// chosen at compile time and the shift counts are constants. It must be 1 to 63, as in the scalar
// overload of the same name.
template <int N> ZYR_X4 inline __m256i s_rol(__m256i v)
{
    if constexpr (N == 8) {
        // Each entry names the source byte for that position. Rotating left by 8 moves the top
        // byte to the bottom, so byte 0 takes byte 7: 0x1122334455667788 becomes
        // 0x2233445566778811. The pattern is given twice because the shuffle works inside each
        // 128-bit half and cannot cross between them.
        const __m256i m = _mm256_setr_epi8(7, 0, 1, 2, 3, 4, 5, 6, 15, 8, 9, 10, 11, 12, 13, 14, 7, 0, 1, 2, 3, 4, 5,
                                           6, 15, 8, 9, 10, 11, 12, 13, 14);
        return _mm256_shuffle_epi8(v, m);
    } else if constexpr (N == 56) {
        // Rotating left by 56 is rotating right by 8, so byte 0 takes byte 1 and byte 7 takes byte
        // 0, the reverse of the mask above.
        const __m256i m = _mm256_setr_epi8(1, 2, 3, 4, 5, 6, 7, 0, 9, 10, 11, 12, 13, 14, 15, 8, 1, 2, 3, 4, 5, 6, 7,
                                           0, 9, 10, 11, 12, 13, 14, 15, 8);
        return _mm256_shuffle_epi8(v, m);
    } else {
        // AVX2 has no 64-bit rotate instruction, so the bits shifted out at the top are brought
        // back by the right shift. The two halves do not overlap, which makes OR enough.
        return _mm256_or_si256(_mm256_slli_epi64(v, N), _mm256_srli_epi64(v, 64 - N));
    }
}

#define X4_XOR(a, b) _mm256_xor_si256(a, b)
// The intrinsic complements its first operand, so b must come before c; swapped, it would compute
// b & ~c and give wrong states. As the NOT is part of the AND instruction here, this form gains
// nothing from complemented lanes and keeps all of them plain.
#define X4_CHI(a, b, c) _mm256_xor_si256(a, _mm256_andnot_si256(b, c)) /* a ^ (~b & c) */

// One round from the lanes A.. into E.., lane (x, y) named A##xy as in the single-state form.
#define X4_ROUND(A, E, rc)                                                                         \
    do {                                                                                           \
        const __m256i c0 = X4_XOR(X4_XOR(X4_XOR(A##00, A##01), X4_XOR(A##02, A##03)), A##04);      \
        const __m256i c1 = X4_XOR(X4_XOR(X4_XOR(A##10, A##11), X4_XOR(A##12, A##13)), A##14);      \
        const __m256i c2 = X4_XOR(X4_XOR(X4_XOR(A##20, A##21), X4_XOR(A##22, A##23)), A##24);      \
        const __m256i c3 = X4_XOR(X4_XOR(X4_XOR(A##30, A##31), X4_XOR(A##32, A##33)), A##34);      \
        const __m256i c4 = X4_XOR(X4_XOR(X4_XOR(A##40, A##41), X4_XOR(A##42, A##43)), A##44);      \
        const __m256i d0 = X4_XOR(c4, s_rol<1>(c1)), d1 = X4_XOR(c0, s_rol<1>(c2));                 \
        const __m256i d2 = X4_XOR(c1, s_rol<1>(c3)), d3 = X4_XOR(c2, s_rol<1>(c4));                 \
        const __m256i d4 = X4_XOR(c3, s_rol<1>(c0));                                                \
        __m256i b0, b1, b2, b3, b4;                                                                \
        b0 = X4_XOR(A##00, d0);                                                                    \
        b1 = s_rol<44>(X4_XOR(A##11, d1));                                                         \
        b2 = s_rol<43>(X4_XOR(A##22, d2));                                                         \
        b3 = s_rol<21>(X4_XOR(A##33, d3));                                                         \
        b4 = s_rol<14>(X4_XOR(A##44, d4));                                                         \
        E##00 = X4_XOR(X4_CHI(b0, b1, b2), rc);                                                    \
        E##10 = X4_CHI(b1, b2, b3);                                                                \
        E##20 = X4_CHI(b2, b3, b4);                                                                \
        E##30 = X4_CHI(b3, b4, b0);                                                                \
        E##40 = X4_CHI(b4, b0, b1);                                                                \
        b0 = s_rol<28>(X4_XOR(A##30, d3));                                                         \
        b1 = s_rol<20>(X4_XOR(A##41, d4));                                                         \
        b2 = s_rol<3>(X4_XOR(A##02, d0));                                                          \
        b3 = s_rol<45>(X4_XOR(A##13, d1));                                                         \
        b4 = s_rol<61>(X4_XOR(A##24, d2));                                                         \
        E##01 = X4_CHI(b0, b1, b2);                                                                \
        E##11 = X4_CHI(b1, b2, b3);                                                                \
        E##21 = X4_CHI(b2, b3, b4);                                                                \
        E##31 = X4_CHI(b3, b4, b0);                                                                \
        E##41 = X4_CHI(b4, b0, b1);                                                                \
        b0 = s_rol<1>(X4_XOR(A##10, d1));                                                          \
        b1 = s_rol<6>(X4_XOR(A##21, d2));                                                          \
        b2 = s_rol<25>(X4_XOR(A##32, d3));                                                         \
        b3 = s_rol<8>(X4_XOR(A##43, d4));                                                          \
        b4 = s_rol<18>(X4_XOR(A##04, d0));                                                         \
        E##02 = X4_CHI(b0, b1, b2);                                                                \
        E##12 = X4_CHI(b1, b2, b3);                                                                \
        E##22 = X4_CHI(b2, b3, b4);                                                                \
        E##32 = X4_CHI(b3, b4, b0);                                                                \
        E##42 = X4_CHI(b4, b0, b1);                                                                \
        b0 = s_rol<27>(X4_XOR(A##40, d4));                                                         \
        b1 = s_rol<36>(X4_XOR(A##01, d0));                                                         \
        b2 = s_rol<10>(X4_XOR(A##12, d1));                                                         \
        b3 = s_rol<15>(X4_XOR(A##23, d2));                                                         \
        b4 = s_rol<56>(X4_XOR(A##34, d3));                                                         \
        E##03 = X4_CHI(b0, b1, b2);                                                                \
        E##13 = X4_CHI(b1, b2, b3);                                                                \
        E##23 = X4_CHI(b2, b3, b4);                                                                \
        E##33 = X4_CHI(b3, b4, b0);                                                                \
        E##43 = X4_CHI(b4, b0, b1);                                                                \
        b0 = s_rol<62>(X4_XOR(A##20, d2));                                                         \
        b1 = s_rol<55>(X4_XOR(A##31, d3));                                                         \
        b2 = s_rol<39>(X4_XOR(A##42, d4));                                                         \
        b3 = s_rol<41>(X4_XOR(A##03, d0));                                                         \
        b4 = s_rol<2>(X4_XOR(A##14, d1));                                                          \
        E##04 = X4_CHI(b0, b1, b2);                                                                \
        E##14 = X4_CHI(b1, b2, b3);                                                                \
        E##24 = X4_CHI(b2, b3, b4);                                                                \
        E##34 = X4_CHI(b3, b4, b0);                                                                \
        E##44 = X4_CHI(b4, b0, b1);                                                                \
    } while (0)

// Needs a processor with AVX2; zyr_keccak_f1600_x4_permute checks that before calling. It reads
// and writes all 800 bytes of state in place.
ZYR_X4 void s_x4_avx2(uint64_t state[100])
{
    // Stepping this pointer by one moves 32 bytes, four uint64_t values. Thus s + 7 covers
    // state[28] to state[31], which is lane 7 of states 0 to 3.
    __m256i *s = reinterpret_cast<__m256i *>(state);
// The unaligned load is required: a uint64_t array promises 8-byte alignment only, and the aligned
// form faults on an address that is not a multiple of 32.
#define X4_LD(i) _mm256_loadu_si256(s + (i))
    // Register i goes to lane (i % 5, i / 5), the numbering of the single-state form, but without
    // any NOT.
    __m256i a00 = X4_LD(0), a10 = X4_LD(1), a20 = X4_LD(2), a30 = X4_LD(3), a40 = X4_LD(4);
    __m256i a01 = X4_LD(5), a11 = X4_LD(6), a21 = X4_LD(7), a31 = X4_LD(8), a41 = X4_LD(9);
    __m256i a02 = X4_LD(10), a12 = X4_LD(11), a22 = X4_LD(12), a32 = X4_LD(13), a42 = X4_LD(14);
    __m256i a03 = X4_LD(15), a13 = X4_LD(16), a23 = X4_LD(17), a33 = X4_LD(18), a43 = X4_LD(19);
    __m256i a04 = X4_LD(20), a14 = X4_LD(21), a24 = X4_LD(22), a34 = X4_LD(23), a44 = X4_LD(24);
#undef X4_LD
    __m256i e00, e10, e20, e30, e40, e01, e11, e21, e31, e41, e02, e12, e22, e32, e42;
    __m256i e03, e13, e23, e33, e43, e04, e14, e24, e34, e44;
    // As in s_keccak, an even number of rounds brings the result back into the a registers, and
    // the stores below read from those.
    for (int round = 0; round < 24; round += 2) {
        // The four states are in the same round at the same time, so one constant is copied into
        // all four positions. The cast only satisfies the signed parameter type; the bits stay the
        // same.
        X4_ROUND(a, e, _mm256_set1_epi64x(int64_t(KeccakF_RoundConstants[round])));
        X4_ROUND(e, a, _mm256_set1_epi64x(int64_t(KeccakF_RoundConstants[round + 1])));
    }
#define X4_ST(i, v) _mm256_storeu_si256(s + (i), v)
    // Must mirror the load order exactly, index for index, or lanes would change places between
    // calls.
    X4_ST(0, a00), X4_ST(1, a10), X4_ST(2, a20), X4_ST(3, a30), X4_ST(4, a40);
    X4_ST(5, a01), X4_ST(6, a11), X4_ST(7, a21), X4_ST(8, a31), X4_ST(9, a41);
    X4_ST(10, a02), X4_ST(11, a12), X4_ST(12, a22), X4_ST(13, a32), X4_ST(14, a42);
    X4_ST(15, a03), X4_ST(16, a13), X4_ST(17, a23), X4_ST(18, a33), X4_ST(19, a43);
    X4_ST(20, a04), X4_ST(21, a14), X4_ST(22, a24), X4_ST(23, a34), X4_ST(24, a44);
#undef X4_ST
}

#undef X4_ROUND
#undef X4_CHI
#undef X4_XOR

bool s_x4_has_avx2()
{
    // The processor is asked on the first call and the answer kept. Initialisation of a local
    // static is thread-safe in C++, so several threads may make that first call together.
    static const bool has = [] {
        // Needed before __builtin_cpu_supports when the caller may run ahead of the runtime's own
        // constructors, for example from a static initialiser. Repeating it does no harm.
        __builtin_cpu_init();
        // The builtin returns some non-zero integer for yes, not necessarily 1, hence the
        // comparison.
        return __builtin_cpu_supports("avx2") != 0;
    }();
    return has;
}
#endif

}  // namespace

// Permutes four independent, interleaved states in place; nothing mixes between them. A caller
// with fewer than four inputs still has to supply all 100 lanes and can ignore the unused results.
void zyr_keccak_f1600_x4_permute(uint64_t state[100])
{
#ifdef ZYR_KECCAK_X4_AVX2
    if (s_x4_has_avx2())
        return s_x4_avx2(state);
#endif
    // Reached on other architectures and on x86 processors without AVX2. The result is the same,
    // at about the cost of four single permutations.
    s_x4_portable(state);
}

int zyr_keccak_f1600_x4_fast(void)
{
#ifdef ZYR_KECCAK_X4_AVX2
    // Uses the same check as the permutation, so the answer agrees with the path taken there. It
    // lets a caller decide whether grouping work by four is worth it; the four-state call works
    // whatever the answer is.
    return s_x4_has_avx2() ? 1 : 0;
#else
    return 0;
#endif
}
