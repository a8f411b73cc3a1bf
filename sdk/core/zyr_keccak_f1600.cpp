/*
 * Keccak-f[1600]: theta, rho, pi, chi, iota for 24 rounds. Every lane is a named local
 * (the rho offsets and pi positions written out) so that the compiler keeps the state in
 * registers; no table is indexed by data, so the time does not depend on the state.
 */
#include "sdk/core/zyr_keccak_f1600.h"

namespace {

constexpr uint64_t KeccakF_RoundConstants[24] = {
    0x0000000000000001ULL, 0x0000000000008082ULL, 0x800000000000808AULL, 0x8000000080008000ULL,
    0x000000000000808BULL, 0x0000000080000001ULL, 0x8000000080008081ULL, 0x8000000000008009ULL,
    0x000000000000008AULL, 0x0000000000000088ULL, 0x0000000080008009ULL, 0x000000008000000AULL,
    0x000000008000808BULL, 0x800000000000008BULL, 0x8000000000008089ULL, 0x8000000000008003ULL,
    0x8000000000008002ULL, 0x8000000000000080ULL, 0x000000000000800AULL, 0x800000008000000AULL,
    0x8000000080008081ULL, 0x8000000000008080ULL, 0x0000000080000001ULL, 0x8000000080008008ULL,
};

inline uint64_t s_rol(uint64_t v, unsigned n)
{
    return (v << n) | (v >> (64 - n));  // n is 1..63 at every call
}

}  // namespace

void KeccakF1600_StatePermute(uint64_t state[25])
{
    // lane (x, y) lives in a<x><y>; one round: theta (c, d), rho and pi into b, chi back into a, iota
    uint64_t a00 = state[0], a10 = state[1], a20 = state[2], a30 = state[3], a40 = state[4];
    uint64_t a01 = state[5], a11 = state[6], a21 = state[7], a31 = state[8], a41 = state[9];
    uint64_t a02 = state[10], a12 = state[11], a22 = state[12], a32 = state[13], a42 = state[14];
    uint64_t a03 = state[15], a13 = state[16], a23 = state[17], a33 = state[18], a43 = state[19];
    uint64_t a04 = state[20], a14 = state[21], a24 = state[22], a34 = state[23], a44 = state[24];
    for (int round = 0; round < 24; round++) {
        const uint64_t c0 = a00 ^ a01 ^ a02 ^ a03 ^ a04;
        const uint64_t c1 = a10 ^ a11 ^ a12 ^ a13 ^ a14;
        const uint64_t c2 = a20 ^ a21 ^ a22 ^ a23 ^ a24;
        const uint64_t c3 = a30 ^ a31 ^ a32 ^ a33 ^ a34;
        const uint64_t c4 = a40 ^ a41 ^ a42 ^ a43 ^ a44;
        const uint64_t d0 = c4 ^ s_rol(c1, 1);
        const uint64_t d1 = c0 ^ s_rol(c2, 1);
        const uint64_t d2 = c1 ^ s_rol(c3, 1);
        const uint64_t d3 = c2 ^ s_rol(c4, 1);
        const uint64_t d4 = c3 ^ s_rol(c0, 1);
        const uint64_t b00 = (a00 ^ d0);
        const uint64_t b13 = s_rol(a01 ^ d0, 36);
        const uint64_t b21 = s_rol(a02 ^ d0, 3);
        const uint64_t b34 = s_rol(a03 ^ d0, 41);
        const uint64_t b42 = s_rol(a04 ^ d0, 18);
        const uint64_t b02 = s_rol(a10 ^ d1, 1);
        const uint64_t b10 = s_rol(a11 ^ d1, 44);
        const uint64_t b23 = s_rol(a12 ^ d1, 10);
        const uint64_t b31 = s_rol(a13 ^ d1, 45);
        const uint64_t b44 = s_rol(a14 ^ d1, 2);
        const uint64_t b04 = s_rol(a20 ^ d2, 62);
        const uint64_t b12 = s_rol(a21 ^ d2, 6);
        const uint64_t b20 = s_rol(a22 ^ d2, 43);
        const uint64_t b33 = s_rol(a23 ^ d2, 15);
        const uint64_t b41 = s_rol(a24 ^ d2, 61);
        const uint64_t b01 = s_rol(a30 ^ d3, 28);
        const uint64_t b14 = s_rol(a31 ^ d3, 55);
        const uint64_t b22 = s_rol(a32 ^ d3, 25);
        const uint64_t b30 = s_rol(a33 ^ d3, 21);
        const uint64_t b43 = s_rol(a34 ^ d3, 56);
        const uint64_t b03 = s_rol(a40 ^ d4, 27);
        const uint64_t b11 = s_rol(a41 ^ d4, 20);
        const uint64_t b24 = s_rol(a42 ^ d4, 39);
        const uint64_t b32 = s_rol(a43 ^ d4, 8);
        const uint64_t b40 = s_rol(a44 ^ d4, 14);
        a00 = b00 ^ (~b10 & b20);
        a10 = b10 ^ (~b20 & b30);
        a20 = b20 ^ (~b30 & b40);
        a30 = b30 ^ (~b40 & b00);
        a40 = b40 ^ (~b00 & b10);
        a01 = b01 ^ (~b11 & b21);
        a11 = b11 ^ (~b21 & b31);
        a21 = b21 ^ (~b31 & b41);
        a31 = b31 ^ (~b41 & b01);
        a41 = b41 ^ (~b01 & b11);
        a02 = b02 ^ (~b12 & b22);
        a12 = b12 ^ (~b22 & b32);
        a22 = b22 ^ (~b32 & b42);
        a32 = b32 ^ (~b42 & b02);
        a42 = b42 ^ (~b02 & b12);
        a03 = b03 ^ (~b13 & b23);
        a13 = b13 ^ (~b23 & b33);
        a23 = b23 ^ (~b33 & b43);
        a33 = b33 ^ (~b43 & b03);
        a43 = b43 ^ (~b03 & b13);
        a04 = b04 ^ (~b14 & b24);
        a14 = b14 ^ (~b24 & b34);
        a24 = b24 ^ (~b34 & b44);
        a34 = b34 ^ (~b44 & b04);
        a44 = b44 ^ (~b04 & b14);
        a00 ^= KeccakF_RoundConstants[round];
    }
    state[0] = a00;
    state[1] = a10;
    state[2] = a20;
    state[3] = a30;
    state[4] = a40;
    state[5] = a01;
    state[6] = a11;
    state[7] = a21;
    state[8] = a31;
    state[9] = a41;
    state[10] = a02;
    state[11] = a12;
    state[12] = a22;
    state[13] = a32;
    state[14] = a42;
    state[15] = a03;
    state[16] = a13;
    state[17] = a23;
    state[18] = a33;
    state[19] = a43;
    state[20] = a04;
    state[21] = a14;
    state[22] = a24;
    state[23] = a34;
    state[24] = a44;
}
