/*
 * NewHope polynomial layer: Montgomery reduction with R = 2^18, the
 * transform core (only every second level reduces its sums; the bias 3q
 * keeps differences positive), the encodings and the two samplers. The
 * tables are those published with NewHope: powers of gamma = 7 (a
 * primitive 2048th root of unity mod q) and of omega = 49.
 */
#include "sdk/crypto/kem/newhope.h"

#include "sdk/crypto/sig/fips202/fips202.h"

#include <array>
#include <cstring>

namespace zyr {

namespace {

// Does the arithmetic modulo q, the number-theoretic transform, the byte encodings and the
// sampling that the KEM is built from. The twiddle tables are computed at compile time in
// Montgomery form, so one montgomery_reduce_newhope after a product with a table entry gives a
// plain result. Coefficients may stay above q between steps; the operations rely on bounds rather
// than full reduction, and the encoders reduce before writing. The forward transform reads its
// input as bit-reversed and yields natural order, so the inverse must permute first.
constexpr uint32_t Q = NEWHOPE_Q;
// Check: 12289 * 12287 = 9 * 2^24 - 1, which is -1 mod 2^18.
constexpr uint32_t QINV = 12287; // -q^-1 mod 2^18
constexpr uint32_t RLOG = 18;

constexpr unsigned brv(unsigned i, unsigned bits)
{
    unsigned r = 0;
    for (unsigned b = 0; b < bits; b++)
        r |= ((i >> b) & 1u) << (bits - 1 - b);
    return r;
}

// Square and multiply; operands stay below q, so the 64-bit products cannot overflow. With e = q -
// 2 it gives the inverse, by Fermat's little theorem.
constexpr uint32_t pow_mod(uint32_t base, uint32_t e)
{
    uint64_t r = 1, b = base % Q;
    for (; e; e >>= 1, b = b * b % Q)
        if (e & 1)
            r = r * b % Q;
    return (uint32_t)r;
}

constexpr uint32_t R_MOD_Q = (1u << RLOG) % Q; // 4075
constexpr uint32_t GAMMA = 7, GAMMA_INV = pow_mod(GAMMA, Q - 2), OMEGA_INV = pow_mod(GAMMA * GAMMA, Q - 2);
constexpr uint32_t N_INV = pow_mod(NEWHOPE_N, Q - 2);

template <size_t N, typename F> constexpr std::array<uint16_t, N> make_table(F f)
{
    std::array<uint16_t, N> t{};
    for (unsigned i = 0; i < N; i++)
        t[i] = (uint16_t)f(i);
    return t;
}

// For i < 512, brv(i, 10) is 2 * brv(i, 9), so the first half holds powers of gamma^2 = omega in
// bit-reversed order. That is why ntt_newhope can take this same table as its twiddles.
constexpr auto s_gammas = make_table<1024>(
    [](unsigned i) { return (uint64_t)pow_mod(GAMMA, brv(i, 10)) * R_MOD_Q % Q; });
constexpr auto s_omegas_inv = make_table<512>(
    [](unsigned i) { return (uint64_t)pow_mod(OMEGA_INV, brv(i, 9)) * R_MOD_Q % Q; });
// Natural order, unlike the two tables above, because the inverse transform's output is in natural
// order. The factor 1/1024 is folded in, which saves a separate scaling pass.
constexpr auto s_gammas_inv = make_table<1024>(
    [](unsigned i) { return (uint64_t)pow_mod(GAMMA_INV, i) * N_INV % Q * R_MOD_Q % Q; });
constexpr auto s_bitrev = make_table<1024>([](unsigned i) { return brv(i, 10); });
static_assert(s_gammas[1] == 6974 && s_omegas_inv[3] == 4916 && s_gammas_inv[3] == 7238 && s_bitrev[4] == 128);

uint16_t s_freeze(uint16_t x)
{
    return (uint16_t)(x % Q);
}

// |(x mod q) - q/2|
uint16_t s_flipabs(uint16_t x)
{
    // r lies in -6144..6144 and m is -1 for negative r, else 0, so the last line is a branch-free
    // absolute value: r = -5 gives (-5 - 1) ^ -1 = 5.
    int16_t r = (int16_t)(s_freeze(x) - Q / 2);
    int16_t m = (int16_t)(r >> 15);
    return (uint16_t)((r + m) ^ m);
}

unsigned s_hw(uint8_t a)
{
    return (unsigned)__builtin_popcount(a);
}

} // namespace

const uint16_t *const gammas_bitrev_montgomery = s_gammas.data();
const uint16_t *const omegas_inv_bitrev_montgomery_newhope = s_omegas_inv.data();
const uint16_t *const gammas_inv_montgomery = s_gammas_inv.data();
const uint16_t *const bitrev_table = s_bitrev.data();

// Inputs must be below 2^14, or their high bits are ORed into the neighbour's field. Example: t0 =
// 12288 (0x3000) and t1 = 1 give bytes 0x00, 0x70: six bits of t0 below two bits of t1.
void zyr_pack14(uint8_t r[NEWHOPE_POLYBYTES], const uint32_t a[NEWHOPE_N])
{
    for (int i = 0; i < NEWHOPE_N / 4; i++) {
        uint32_t t0 = a[4 * i], t1 = a[4 * i + 1], t2 = a[4 * i + 2], t3 = a[4 * i + 3];
        r[7 * i + 0] = (uint8_t)t0;
        r[7 * i + 1] = (uint8_t)((t0 >> 8) | (t1 << 6));
        r[7 * i + 2] = (uint8_t)(t1 >> 2);
        r[7 * i + 3] = (uint8_t)((t1 >> 10) | (t2 << 4));
        r[7 * i + 4] = (uint8_t)(t2 >> 4);
        r[7 * i + 5] = (uint8_t)((t2 >> 12) | (t3 << 2));
        r[7 * i + 6] = (uint8_t)(t3 >> 6);
    }
}

void zyr_unpack14(uint32_t r[NEWHOPE_N], const uint8_t a[NEWHOPE_POLYBYTES])
{
    for (int i = 0; i < NEWHOPE_N / 4; i++) {
        const uint8_t *b = a + 7 * i;
        r[4 * i + 0] = b[0] | ((uint32_t)(b[1] & 0x3F) << 8);
        r[4 * i + 1] = (b[1] >> 6) | ((uint32_t)b[2] << 2) | ((uint32_t)(b[3] & 0x0F) << 10);
        r[4 * i + 2] = (b[3] >> 4) | ((uint32_t)b[4] << 4) | ((uint32_t)(b[5] & 0x03) << 12);
        r[4 * i + 3] = (b[5] >> 2) | ((uint32_t)b[6] << 6);
    }
}

// Returns a value congruent to a / 2^18 mod q. Adding u * q clears the low 18 bits, so the shift
// is exact. The sum fits 32 bits only for a up to 1073491968; within that range the result is
// below 2^14 but may still exceed q.
uint16_t montgomery_reduce_newhope(uint32_t a)
{
    uint32_t u = (a * QINV) & ((1u << RLOG) - 1);
    u *= Q;
    a += u;
    return (uint16_t)(a >> RLOG);
}

void mul_coefficients_newhope(uint16_t *poly, const uint16_t *factors)
{
    for (int i = 0; i < NEWHOPE_N; i++)
        poly[i] = montgomery_reduce_newhope((uint32_t)poly[i] * factors[i]);
}

// Transforms in place, two levels per round, ten levels in all. The input must be in bit-reversed
// order with coefficients below 2^14, which any output of montgomery_reduce_newhope satisfies.
void ntt_newhope(uint16_t *a, const uint16_t *omega)
{
    for (unsigned i = 0; i < 10; i += 2) {
        unsigned distance = 1u << i;
        for (unsigned start = 0; start < distance; start++) {
            unsigned tw = 0;
            for (unsigned j = start; j < NEWHOPE_N - 1; j += 2 * distance) {
                uint32_t W = omega[tw++];
                uint16_t t = a[j];
                // Two values below 2^14 sum to less than 32768, which fits 16 bits and stays under
                // the bias 3q = 36867 used in the next level.
                a[j] = (uint16_t)(t + a[j + distance]); // not reduced
                a[j + distance] = montgomery_reduce_newhope(W * ((uint32_t)t + 3 * Q - a[j + distance]));
            }
        }
        distance <<= 1;
        for (unsigned start = 0; start < distance; start++) {
            unsigned tw = 0;
            for (unsigned j = start; j < NEWHOPE_N - 1; j += 2 * distance) {
                uint32_t W = omega[tw++];
                uint16_t t = a[j];
                // The reduction is needed here: another unreduced sum could reach 65534, and the
                // next difference would then go negative and wrap.
                a[j] = (uint16_t)((t + a[j + distance]) % Q);
                a[j + distance] = montgomery_reduce_newhope(W * ((uint32_t)t + 3 * Q - a[j + distance]));
            }
        }
    }
}

void bitrev_vector_newhope(uint16_t *poly)
{
    for (unsigned i = 0; i < NEWHOPE_N; i++) {
        unsigned r = s_bitrev[i];
        // Swapping only when i < r handles each pair once; without the test the second visit would
        // undo the swap.
        if (i < r) {
            uint16_t t = poly[i];
            poly[i] = poly[r];
            poly[r] = t;
        }
    }
}

void poly_newhope_add(newhope_poly *r, const newhope_poly *a, const newhope_poly *b)
{
    for (int i = 0; i < NEWHOPE_N; i++)
        r->coeffs[i] = (uint16_t)((a->coeffs[i] + b->coeffs[i]) % Q);
}

// Coefficients of b must not exceed 3q = 36867, or the unsigned difference can wrap before the
// reduction. Decompressed values, at most 10753, fit easily.
void poly_newhope_sub(newhope_poly *r, const newhope_poly *a, const newhope_poly *b)
{
    for (int i = 0; i < NEWHOPE_N; i++)
        r->coeffs[i] = (uint16_t)((a->coeffs[i] + 3 * Q - b->coeffs[i]) % Q);
}

// Copes with any 16-bit operands: t is at most about 13085, so the second product stays near 857
// million, under the reduction's limit. r may alias a or b.
void poly_newhope_mul_pointwise(newhope_poly *r, const newhope_poly *a, const newhope_poly *b)
{
    for (int i = 0; i < NEWHOPE_N; i++) {
        uint16_t t = montgomery_reduce_newhope(3186u * b->coeffs[i]); // R^2 mod q: t = b in Montgomery form
        r->coeffs[i] = montgomery_reduce_newhope((uint32_t)a->coeffs[i] * t);
    }
}

// The input is not permuted: index i is treated as the coefficient of X^brv(i), matching the
// bit-reversed gammas. Running the inverse afterwards therefore returns the coefficients in
// permuted positions, not their original ones.
void poly_newhope_ntt_newhope(newhope_poly *r)
{
    mul_coefficients_newhope(r->coeffs, s_gammas.data());
    ntt_newhope(r->coeffs, s_gammas.data());
}

void poly_newhope_invntt_newhope(newhope_poly *r)
{
    bitrev_vector_newhope(r->coeffs);
    ntt_newhope(r->coeffs, s_omegas_inv.data());
    mul_coefficients_newhope(r->coeffs, s_gammas_inv.data());
}

void poly_newhope_tobytes(uint8_t r[NEWHOPE_POLYBYTES], const newhope_poly *a)
{
    uint32_t t[NEWHOPE_N];
    for (int i = 0; i < NEWHOPE_N; i++)
        t[i] = s_freeze(a->coeffs[i]);
    zyr_pack14(r, t);
}

// Values 12289..16383 in the input are accepted and kept unreduced; the later multiplications
// tolerate them.
void poly_newhope_frombytes(newhope_poly *r, const uint8_t a[NEWHOPE_POLYBYTES])
{
    uint32_t t[NEWHOPE_N];
    zyr_unpack14(t, a);
    for (int i = 0; i < NEWHOPE_N; i++)
        r->coeffs[i] = (uint16_t)t[i];
}

void poly_newhope_compress(uint8_t r[NEWHOPE_POLYCOMPRESSEDBYTES], const newhope_poly *a)
{
    for (int i = 0, k = 0; i < NEWHOPE_N; i += 8, k += 3) {
        uint32_t t[8];
        // Rounds 8x/q to the nearest integer, with & 7 wrapping the top back to 0. For x = 6144:
        // (49152 + 6144) / 12289 = 4; for x = 12288 the quotient is 8, stored as 0.
        for (int j = 0; j < 8; j++)
            t[j] = ((((uint32_t)s_freeze(a->coeffs[i + j]) << 3) + Q / 2) / Q) & 7;
        r[k] = (uint8_t)(t[0] | (t[1] << 3) | (t[2] << 6));
        r[k + 1] = (uint8_t)((t[2] >> 2) | (t[3] << 1) | (t[4] << 4) | (t[5] << 7));
        r[k + 2] = (uint8_t)((t[5] >> 1) | (t[6] << 2) | (t[7] << 5));
    }
}

void poly_newhope_decompress(newhope_poly *r, const uint8_t a[NEWHOPE_POLYCOMPRESSEDBYTES])
{
    for (int i = 0, k = 0; i < NEWHOPE_N; i += 8, k += 3) {
        uint32_t t[8];
        t[0] = a[k] & 7;
        t[1] = (a[k] >> 3) & 7;
        t[2] = (a[k] >> 6) | ((a[k + 1] << 2) & 4);
        t[3] = (a[k + 1] >> 1) & 7;
        t[4] = (a[k + 1] >> 4) & 7;
        t[5] = (a[k + 1] >> 7) | ((a[k + 2] << 1) & 6);
        t[6] = (a[k + 2] >> 2) & 7;
        t[7] = a[k + 2] >> 5;
        // Rounded inverse scaling: 4 becomes (49156 + 4) >> 3 = 6145, one away from the 6144 that
        // compressed to it.
        for (int j = 0; j < 8; j++)
            r->coeffs[i + j] = (uint16_t)((t[j] * Q + 4) >> 3);
    }
}

// Spreads each message bit over four coefficients 256 apart, so that noise in one can be outvoted
// by the others. Bit 9 goes to indices 9, 265, 521 and 777.
void poly_newhope_frommsg(newhope_poly *r, const uint8_t msg[NEWHOPE_SYMBYTES])
{
    for (int i = 0; i < 32; i++)
        for (int j = 0; j < 8; j++) {
            // All ones for a set bit, else zero, so the value becomes 6144 or 0 without a branch
            // on the secret message.
            uint16_t mask = (uint16_t)-(uint16_t)((msg[i] >> j) & 1);
            uint16_t v = (uint16_t)(mask & (Q / 2));
            for (int k = 0; k < 4; k++)
                r->coeffs[8 * i + j + 256 * k] = v;
        }
}

void poly_newhope_tomsg(uint8_t msg[NEWHOPE_SYMBYTES], const newhope_poly *a)
{
    memset(msg, 0, NEWHOPE_SYMBYTES);
    for (int i = 0; i < 256; i++) {
        uint16_t t = (uint16_t)(s_flipabs(a->coeffs[i]) + s_flipabs(a->coeffs[i + 256]) +
                                s_flipabs(a->coeffs[i + 512]) + s_flipabs(a->coeffs[i + 768]));
        // Each distance from q/2 is at most 6144, so the sum is at most 24576. A sum below q means
        // the coefficients sit near q/2: the subtraction wraps, the top bit is set and the bit is
        // 1. A sum of 24576 leaves 12287, hence 0.
        t = (uint16_t)((uint16_t)(t - Q) >> 15);
        msg[i >> 3] = (uint8_t)(msg[i >> 3] | (t << (i & 7)));
    }
}

void poly_newhope_uniform(newhope_poly *a, const uint8_t seed[NEWHOPE_SYMBYTES])
{
    uint64_t state[25];
    uint8_t buf[SHAKE128_RATE];
    uint8_t ext[NEWHOPE_SYMBYTES + 1];
    memcpy(ext, seed, NEWHOPE_SYMBYTES);
    // Each run of 64 coefficients has its own SHAKE128 stream over seed and block index, so blocks
    // do not depend on how many candidates another one rejected.
    for (int i = 0; i < NEWHOPE_N / 64; i++) {
        unsigned ctr = 0;
        ext[NEWHOPE_SYMBYTES] = (uint8_t)i;
        memset(state, 0, sizeof state);
        shake128_absorb(state, ext, sizeof ext);
        while (ctr < 64) {
            shake128_squeezeblocks(buf, 1, state);
            for (int j = 0; j < SHAKE128_RATE && ctr < 64; j += 2) {
                uint16_t val = (uint16_t)(buf[j] | (uint16_t)buf[j + 1] << 8);
                // Rejecting values from 61445 up leaves exactly five full copies of 0..q-1, so the
                // residues are unbiased. A block gives 84 candidates, and the outer loop squeezes
                // more if too few pass.
                if (val < 5 * Q)
                    a->coeffs[i * 64 + ctr++] = val;
            }
        }
    }
}

void poly_newhope_sample(newhope_poly *r, const uint8_t seed[NEWHOPE_SYMBYTES], uint8_t nonce)
{
    uint8_t buf[128];
    uint8_t ext[NEWHOPE_SYMBYTES + 2];
    memcpy(ext, seed, NEWHOPE_SYMBYTES);
    ext[NEWHOPE_SYMBYTES] = nonce;
    for (int i = 0; i < NEWHOPE_N / 64; i++) {
        ext[NEWHOPE_SYMBYTES + 1] = (uint8_t)i;
        shake256(buf, sizeof buf, ext, sizeof ext);
        // Difference of two 8-bit popcounts, with q added to keep it positive: bytes 0xFF and 0x0F
        // give 8 + 12289 - 4 = 12293, which stands for 4.
        for (int j = 0; j < 64; j++)
            r->coeffs[64 * i + j] = (uint16_t)(s_hw(buf[2 * j]) + Q - s_hw(buf[2 * j + 1]));
    }
    memset(buf, 0, sizeof buf);
}

} // namespace zyr
