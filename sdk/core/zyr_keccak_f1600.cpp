/*
 * Keccak-f[1600]: theta, rho, pi, chi, iota for 24 rounds. Written lane by lane with
 * fixed offsets so that the compiler keeps the state in registers; no tables indexed by
 * data, so the time does not depend on the state.
 */
#include "sdk/core/zyr_keccak_f1600.h"

namespace {

constexpr uint64_t s_round_constants[24] = {
    0x0000000000000001ULL, 0x0000000000008082ULL, 0x800000000000808AULL, 0x8000000080008000ULL,
    0x000000000000808BULL, 0x0000000080000001ULL, 0x8000000080008081ULL, 0x8000000000008009ULL,
    0x000000000000008AULL, 0x0000000000000088ULL, 0x0000000080008009ULL, 0x000000008000000AULL,
    0x000000008000808BULL, 0x800000000000008BULL, 0x8000000000008089ULL, 0x8000000000008003ULL,
    0x8000000000008002ULL, 0x8000000000000080ULL, 0x000000000000800AULL, 0x800000008000000AULL,
    0x8000000080008081ULL, 0x8000000000008080ULL, 0x0000000080000001ULL, 0x8000000080008008ULL,
};

inline uint64_t s_rol(uint64_t v, unsigned n)
{
    return n ? (v << n) | (v >> (64 - n)) : v;
}

}  // namespace

void KeccakF1600_StatePermute(uint64_t state[25])
{
    uint64_t a[25];
    for (int i = 0; i < 25; i++)
        a[i] = state[i];

    for (int round = 0; round < 24; round++) {
        // theta
        uint64_t c0 = a[0] ^ a[5] ^ a[10] ^ a[15] ^ a[20];
        uint64_t c1 = a[1] ^ a[6] ^ a[11] ^ a[16] ^ a[21];
        uint64_t c2 = a[2] ^ a[7] ^ a[12] ^ a[17] ^ a[22];
        uint64_t c3 = a[3] ^ a[8] ^ a[13] ^ a[18] ^ a[23];
        uint64_t c4 = a[4] ^ a[9] ^ a[14] ^ a[19] ^ a[24];
        uint64_t d0 = c4 ^ s_rol(c1, 1);
        uint64_t d1 = c0 ^ s_rol(c2, 1);
        uint64_t d2 = c1 ^ s_rol(c3, 1);
        uint64_t d3 = c2 ^ s_rol(c4, 1);
        uint64_t d4 = c3 ^ s_rol(c0, 1);

        // rho and pi: B[y, 2x+3y] = rot(A[x, y] ^ D[x], r[x, y])
        uint64_t b[25];
        b[0] = a[0] ^ d0;
        b[10] = s_rol(a[1] ^ d1, 1);
        b[20] = s_rol(a[2] ^ d2, 62);
        b[5] = s_rol(a[3] ^ d3, 28);
        b[15] = s_rol(a[4] ^ d4, 27);
        b[16] = s_rol(a[5] ^ d0, 36);
        b[1] = s_rol(a[6] ^ d1, 44);
        b[11] = s_rol(a[7] ^ d2, 6);
        b[21] = s_rol(a[8] ^ d3, 55);
        b[6] = s_rol(a[9] ^ d4, 20);
        b[7] = s_rol(a[10] ^ d0, 3);
        b[17] = s_rol(a[11] ^ d1, 10);
        b[2] = s_rol(a[12] ^ d2, 43);
        b[12] = s_rol(a[13] ^ d3, 25);
        b[22] = s_rol(a[14] ^ d4, 39);
        b[23] = s_rol(a[15] ^ d0, 41);
        b[8] = s_rol(a[16] ^ d1, 45);
        b[18] = s_rol(a[17] ^ d2, 15);
        b[3] = s_rol(a[18] ^ d3, 21);
        b[13] = s_rol(a[19] ^ d4, 8);
        b[14] = s_rol(a[20] ^ d0, 18);
        b[24] = s_rol(a[21] ^ d1, 2);
        b[9] = s_rol(a[22] ^ d2, 61);
        b[19] = s_rol(a[23] ^ d3, 56);
        b[4] = s_rol(a[24] ^ d4, 14);

        // chi
        for (int y = 0; y < 25; y += 5) {
            uint64_t e0 = b[y], e1 = b[y + 1], e2 = b[y + 2], e3 = b[y + 3], e4 = b[y + 4];
            a[y] = e0 ^ (~e1 & e2);
            a[y + 1] = e1 ^ (~e2 & e3);
            a[y + 2] = e2 ^ (~e3 & e4);
            a[y + 3] = e3 ^ (~e4 & e0);
            a[y + 4] = e4 ^ (~e0 & e1);
        }
        // iota
        a[0] ^= s_round_constants[round];
    }

    for (int i = 0; i < 25; i++)
        state[i] = a[i];
}
