/*
 * Kyber-512 arithmetic and encodings: reductions, the NTT over
 * Z_q[X]/(X^256 + 1) with q = 3329, the samplers and the byte formats.
 * Ranges: Barrett gives 0..q, Montgomery of |a| < 2^15 q gives -q+1..q-1,
 * the forward NTT grows inputs below q to below 8q (no reduction inside).
 * SHA3 and SHAKE come from the shared FIPS 202 module and the core's SHA3.
 */
#include "sdk/crypto/kem/kyber512.h"

#include "sdk/crypto/sig/fips202/fips202.h"

#include <array>
#include <cstring>

namespace zyr {

namespace {

constexpr int32_t Q = KYBER512_Q;
constexpr int XOF_BLOCKBYTES = SHAKE128_RATE;
// 384 bytes are needed if no candidate is rejected. Scaled by 4096/q that is 472, and rounding up
// to whole 168-byte blocks gives 3. Three blocks hold 336 candidates, of which about 273 pass on
// average, so a top-up for 256 coefficients is rare.
constexpr int GEN_MATRIX_NBLOCKS = (12 * KYBER512_N / 8 * (1 << 12) / Q + XOF_BLOCKBYTES) / XOF_BLOCKBYTES;

// Reverses the low 7 bits, so brv7(1) = 64 and brv7(64) = 1. The butterflies meet their roots in
// this order, which lets both transforms read their tables front to back.
constexpr unsigned brv7(unsigned i)
{
    unsigned r = 0;
    for (int b = 0; b < 7; b++)
        r |= ((i >> b) & 1u) << (6 - b);
    return r;
}

// Square and multiply, run at compile time for the tables. Both factors stay below q, so the
// products fit easily in 64 bits; e = 0 gives 1.
constexpr int32_t pow_mod(int32_t base, unsigned e)
{
    int64_t r = 1, b = base;
    for (; e; e >>= 1, b = b * b % Q)
        if (e & 1)
            r = r * b % Q;
    return (int32_t)r;
}

// 2^16 * 17^brv7(i) mod q.
constexpr std::array<int16_t, 128> make_zetas()
{
    std::array<int16_t, 128> z{};
    for (unsigned i = 0; i < 128; i++)
        z[i] = (int16_t)((int64_t)65536 % Q * pow_mod(17, brv7(i)) % Q);
    return z;
}

// -2^16 * 17^(128 - brv7(j)) mod q for j = 64..127, 32..63, ..., 2..3, 1; then 2^32/128 mod q.
constexpr std::array<int16_t, 128> make_zetas_inv()
{
    std::array<int16_t, 128> z{};
    unsigned k = 0;
    // The groups hold 64 + 32 + ... + 1 = 127 entries, which leaves index 127 free for the final
    // scale factor. Since 17^128 = -1 mod q, -17^(128 - b) equals 17^-b, so these are the inverses
    // of the forward roots, in the order the inverse transform uses them.
    for (unsigned lo = 64; lo >= 1; lo >>= 1)
        for (unsigned j = lo; j < 2 * lo; j++) {
            int64_t v = (int64_t)65536 % Q * pow_mod(17, 128 - brv7(j)) % Q;
            z[k++] = (int16_t)((Q - v) % Q);
        }
    z[127] = 1441;
    return z;
}

constexpr std::array<int16_t, 128> s_zetas = make_zetas();
constexpr std::array<int16_t, 128> s_zetas_inv = make_zetas_inv();
// Spot checks at compile time: a changed root, bit order or Montgomery factor stops the build. For
// example, entry 64 is 2285 * 17 mod q = 2226, and the last inverse root 758 is q - 2571.
static_assert(s_zetas[1] == 2571 && s_zetas[64] == 2226 && s_zetas_inv[0] == 1701 && s_zetas_inv[126] == 758);

// Returns a * b * 2^-16 mod q in -q+1..q-1. With one factor below q in magnitude the other may be
// any int16_t, because the product then stays under 2^15 q. If one factor carries 2^16, as the
// zetas do, the result is the plain product.
inline int16_t fqmul(int16_t a, int16_t b)
{
    return pqcrystals_kyber512_ref_montgomery_reduce((int32_t)a * b);
}

uint32_t load32_le(const uint8_t *x)
{
    return (uint32_t)x[0] | (uint32_t)x[1] << 8 | (uint32_t)x[2] << 16 | (uint32_t)x[3] << 24;
}

uint32_t load24_le(const uint8_t *x)
{
    return (uint32_t)x[0] | (uint32_t)x[1] << 8 | (uint32_t)x[2] << 16;
}

// Takes 12-bit candidates below q from buf into r[0..len); returns how many were taken.
unsigned rej_uniform(int16_t *r, unsigned len, const uint8_t *buf, unsigned buflen)
{
    unsigned ctr = 0, pos = 0;
    // Three bytes give two candidates: 01 23 45 gives 0x301 and 0x452. Values of q or more are
    // dropped rather than reduced, which keeps the result uniform.
    while (ctr < len && pos + 3 <= buflen) {
        uint16_t val0 = (uint16_t)((buf[pos] | (uint16_t)buf[pos + 1] << 8) & 0xFFF);
        uint16_t val1 = (uint16_t)((buf[pos + 1] >> 4) | (uint16_t)buf[pos + 2] << 4);
        pos += 3;
        if (val0 < Q)
            r[ctr++] = (int16_t)val0;
        // The first candidate may have filled the last slot, so the count is tested again before
        // the second is stored.
        if (ctr < len && val1 < Q)
            r[ctr++] = (int16_t)val1;
    }
    return ctr;
}

} // namespace

const int16_t *const pqcrystals_kyber512_ref_zetas = s_zetas.data();
const int16_t *const pqcrystals_kyber512_ref_zetas_inv = s_zetas_inv.data();

// ---- scalar arithmetic ----

int16_t pqcrystals_kyber512_ref_montgomery_reduce(int32_t a)
{
    // u = a * q^-1 mod 2^16 as a signed value (62209 = q^-1 = -3327 mod 2^16).
    int16_t u = (int16_t)(uint16_t)((uint32_t)a * 62209u);
    // u * q equals a in the low 16 bits, so the difference is a multiple of 2^16 and the shift
    // below divides exactly. For a = 1, u is -3327, t is 11075584 and the result is 169, which is
    // 2^-16 mod q.
    int32_t t = a - (int32_t)u * Q;
    return (int16_t)(t >> 16);
}

// Subtracts floor(a / q) * q, with the quotient estimated by a multiplication. v is rounded down
// and the shift rounds towards minus infinity, so a negative multiple of q ends at q and not at 0:
// a = -3329 gives t = -2 and the result 3329. Code that needs 0..q-1 must apply csubq afterwards.
int16_t pqcrystals_kyber512_ref_barrett_reduce(int16_t a)
{
    constexpr int32_t v = ((1 << 26) + Q / 2) / Q; // 20159
    int32_t t = (v * a) >> 26;
    return (int16_t)(a - t * Q);
}

// Subtracts q, then adds it back through a sign mask if the result went negative, without a
// branch. 3329 becomes 0 and 3328 stays 3328. A negative input stays negative, so coefficients
// have to be Barrett reduced first.
int16_t pqcrystals_kyber512_ref_csubq(int16_t a)
{
    a = (int16_t)(a - Q);
    a = (int16_t)(a + ((a >> 15) & Q));
    return a;
}

// Multiplies a[0] + a[1]X by b[0] + b[1]X modulo X^2 - zeta. The 2^16 in zeta cancels one of the
// two reductions on the a[1]b[1] term, so both outputs carry the same factor 2^-16 and stay below
// 2q in magnitude. r must not overlap a or b: r[0] is written before a[0] and b[0] are read.
void pqcrystals_kyber512_ref_basemul(int16_t r[2], const int16_t a[2], const int16_t b[2], int16_t zeta)
{
    r[0] = fqmul(a[1], b[1]);
    r[0] = fqmul(r[0], zeta);
    r[0] = (int16_t)(r[0] + fqmul(a[0], b[0]));
    r[1] = fqmul(a[0], b[1]);
    r[1] = (int16_t)(r[1] + fqmul(a[1], b[0]));
}

void pqcrystals_kyber512_ref_ntt(int16_t r[KYBER512_N])
{
    // Entry 0 of the table is skipped; the seven layers use 1 + 2 + ... + 64 = 127 roots, entries
    // 1 to 127.
    unsigned k = 1;
    // The layers stop at length 2 because q - 1 = 2^8 * 13 gives 256th roots of unity but no 512th
    // ones. The result is 128 polynomials of degree one, which is why products go through basemul.
    // Each layer adds less than q to the magnitude, so the bound 8q = 26632 still fits int16_t.
    for (unsigned len = 128; len >= 2; len >>= 1) {
        for (unsigned start = 0; start < 256; start += 2 * len) {
            int16_t zeta = s_zetas[k++];
            for (unsigned j = start; j < start + len; j++) {
                int16_t t = fqmul(zeta, r[j + len]);
                r[j + len] = (int16_t)(r[j] - t);
                r[j] = (int16_t)(r[j] + t);
            }
        }
    }
}

void pqcrystals_kyber512_ref_invntt(int16_t r[KYBER512_N])
{
    unsigned k = 0;
    // Undoes the forward layers in reverse order, from length 2 up to 128, taking the inverse
    // roots in table order.
    for (unsigned len = 2; len <= 128; len <<= 1) {
        for (unsigned start = 0; start < 256; start += 2 * len) {
            int16_t zeta = s_zetas_inv[k++];
            for (unsigned j = start; j < start + len; j++) {
                // The old r[j] is kept because the next line overwrites it and the difference
                // still needs it.
                int16_t t = r[j];
                // The sum would double with each layer, so it is reduced at once. The difference
                // is brought below q by fqmul. Both halves therefore enter the next layer small
                // enough for int16_t.
                r[j] = pqcrystals_kyber512_ref_barrett_reduce((int16_t)(t + r[j + len]));
                r[j + len] = fqmul(zeta, (int16_t)(t - r[j + len]));
            }
        }
    }
    // Seven layers have scaled the values by 128. Multiplying by 2^32/128 with a Montgomery
    // reduction removes that and leaves a factor 2^16, which cancels the 2^-16 of a preceding
    // basemul.
    for (unsigned j = 0; j < 256; j++)
        r[j] = fqmul(r[j], s_zetas_inv[127]);
}

// ---- polynomials ----

void pqcrystals_kyber512_ref_poly_add(kyber_poly *r, const kyber_poly *a, const kyber_poly *b)
{
    // Nothing is reduced here, so the sums must fit int16_t; the caller reduces when the bounds
    // require it. r may be the same polynomial as a or b.
    for (int i = 0; i < KYBER512_N; i++)
        r->coeffs[i] = (int16_t)(a->coeffs[i] + b->coeffs[i]);
}

void pqcrystals_kyber512_ref_poly_sub(kyber_poly *r, const kyber_poly *a, const kyber_poly *b)
{
    // Differences can be negative and need a Barrett reduction before csubq or an encoding.
    for (int i = 0; i < KYBER512_N; i++)
        r->coeffs[i] = (int16_t)(a->coeffs[i] - b->coeffs[i]);
}

void pqcrystals_kyber512_ref_poly_reduce(kyber_poly *r)
{
    for (auto &c : r->coeffs)
        c = pqcrystals_kyber512_ref_barrett_reduce(c);
}

void pqcrystals_kyber512_ref_poly_csubq(kyber_poly *r)
{
    for (auto &c : r->coeffs)
        c = pqcrystals_kyber512_ref_csubq(c);
}

// Multiplies by 2^16: f holds 2^32 and the reduction takes 2^16 away again. A coefficient 1
// becomes -1044, which is 2285 mod q. This clears the 2^-16 of a basemul result that stays in the
// transform domain.
void pqcrystals_kyber512_ref_poly_tomont(kyber_poly *r)
{
    constexpr int16_t f = (int16_t)((1ULL << 32) % Q); // 1353
    for (auto &c : r->coeffs)
        c = pqcrystals_kyber512_ref_montgomery_reduce((int32_t)c * f);
}

// The transform leaves values of up to 8q in magnitude; the reduction brings them to 0..q, the
// range that csubq in the encoders expects.
void pqcrystals_kyber512_ref_poly_ntt(kyber_poly *r)
{
    pqcrystals_kyber512_ref_ntt(r->coeffs);
    pqcrystals_kyber512_ref_poly_reduce(r);
}

void pqcrystals_kyber512_ref_poly_invntt_tomont(kyber_poly *r)
{
    pqcrystals_kyber512_ref_invntt(r->coeffs);
}

// The last forward layer splits by X^2 - z and X^2 + z, so neighbouring pairs of coefficients
// share one root with opposite signs. The 64 roots are table entries 64 to 127. The result carries
// 2^-16, and r must be separate from a and b.
void pqcrystals_kyber512_ref_poly_basemul_montgomery(kyber_poly *r, const kyber_poly *a, const kyber_poly *b)
{
    for (int i = 0; i < KYBER512_N / 4; i++) {
        int16_t z = s_zetas[64 + i];
        pqcrystals_kyber512_ref_basemul(&r->coeffs[4 * i], &a->coeffs[4 * i], &b->coeffs[4 * i], z);
        pqcrystals_kyber512_ref_basemul(&r->coeffs[4 * i + 2], &a->coeffs[4 * i + 2], &b->coeffs[4 * i + 2],
                                        (int16_t)-z);
    }
}

// Packs two 12-bit values into three bytes, low bits first: 0x301 and 0x452 give 01 23 45. The
// input must be in 0..q; csubq changes a itself, so the caller's polynomial is fully reduced
// afterwards.
void pqcrystals_kyber512_ref_poly_tobytes(uint8_t r[KYBER512_POLYBYTES], kyber_poly *a)
{
    pqcrystals_kyber512_ref_poly_csubq(a);
    for (int i = 0; i < KYBER512_N / 2; i++) {
        uint16_t t0 = (uint16_t)a->coeffs[2 * i], t1 = (uint16_t)a->coeffs[2 * i + 1];
        r[3 * i] = (uint8_t)t0;
        r[3 * i + 1] = (uint8_t)((t0 >> 8) | (t1 << 4));
        r[3 * i + 2] = (uint8_t)(t1 >> 4);
    }
}

// Reverse of the packing. Values are kept as read, up to 4095, and are not compared with q;
// products of two such values still lie within the Montgomery range.
void pqcrystals_kyber512_ref_poly_frombytes(kyber_poly *r, const uint8_t a[KYBER512_POLYBYTES])
{
    for (int i = 0; i < KYBER512_N / 2; i++) {
        r->coeffs[2 * i] = (int16_t)((a[3 * i] | (uint16_t)a[3 * i + 1] << 8) & 0xFFF);
        r->coeffs[2 * i + 1] = (int16_t)((a[3 * i + 1] >> 4) | (uint16_t)a[3 * i + 2] << 4);
    }
}

void pqcrystals_kyber512_ref_poly_compress(uint8_t r[KYBER512_POLYCOMPRESSEDBYTES], kyber_poly *a)
{
    pqcrystals_kyber512_ref_poly_csubq(a);
    for (int i = 0; i < KYBER512_N / 2; i++) {
        uint8_t t[2];
        // round(16x / q) mod 16. The mask handles the wrap at the top: 3328 rounds to 16 and
        // becomes 0, as it is close to 0 modulo q. 1000 gives 5.
        for (int j = 0; j < 2; j++)
            t[j] = (uint8_t)(((((uint32_t)(uint16_t)a->coeffs[2 * i + j] << 4) + Q / 2) / Q) & 15);
        r[i] = (uint8_t)(t[0] | (t[1] << 4));
    }
}

void pqcrystals_kyber512_ref_poly_decompress(kyber_poly *r, const uint8_t a[KYBER512_POLYCOMPRESSEDBYTES])
{
    // round(q * y / 16), where the 8 is the rounding half. 5 comes back as 1040, so an original
    // 1000 is off by 40.
    for (int i = 0; i < KYBER512_N / 2; i++) {
        r->coeffs[2 * i] = (int16_t)((((uint32_t)(a[i] & 15) * Q) + 8) >> 4);
        r->coeffs[2 * i + 1] = (int16_t)((((uint32_t)(a[i] >> 4) * Q) + 8) >> 4);
    }
}

void pqcrystals_kyber512_ref_poly_frommsg(kyber_poly *r, const uint8_t msg[KYBER512_SYMBYTES])
{
    for (int i = 0; i < KYBER512_N / 8; i++)
        for (int j = 0; j < 8; j++) {
            // The mask is 0 or all ones, so a message bit selects 0 or 1665, about q/2, without a
            // branch.
            int16_t mask = (int16_t)-(int16_t)((msg[i] >> j) & 1);
            r->coeffs[8 * i + j] = (int16_t)(mask & ((Q + 1) / 2));
        }
}

void pqcrystals_kyber512_ref_poly_tomsg(uint8_t msg[KYBER512_SYMBYTES], kyber_poly *a)
{
    pqcrystals_kyber512_ref_poly_csubq(a);
    for (int i = 0; i < KYBER512_N / 8; i++) {
        msg[i] = 0;
        for (int j = 0; j < 8; j++) {
            // round(2x / q) mod 2: coefficients 833 to 2496 are nearer to q/2 and give 1, the
            // others give 0. This absorbs noise of up to about q/4.
            uint32_t t = ((((uint32_t)(uint16_t)a->coeffs[8 * i + j] << 1) + Q / 2) / Q) & 1;
            msg[i] = (uint8_t)(msg[i] | (t << j));
        }
    }
}

void pqcrystals_kyber512_ref_poly_getnoise_eta1(kyber_poly *r, const uint8_t seed[KYBER512_SYMBYTES],
                                                uint8_t nonce)
{
    // Six bits per coefficient: 256 * 6 / 8 = 192 bytes. The nonce separates the polynomials drawn
    // from one seed, so a seed needs a new nonce for each of them.
    uint8_t buf[192];
    pqcrystals_kyber512_ref_kyber_shake256_prf(buf, sizeof buf, seed, nonce);
    pqcrystals_kyber512_ref_cbd_eta1(r, buf);
}

void pqcrystals_kyber512_ref_poly_getnoise_eta2(kyber_poly *r, const uint8_t seed[KYBER512_SYMBYTES],
                                                uint8_t nonce)
{
    // Four bits per coefficient: 256 * 4 / 8 = 128 bytes.
    uint8_t buf[128];
    pqcrystals_kyber512_ref_kyber_shake256_prf(buf, sizeof buf, seed, nonce);
    pqcrystals_kyber512_ref_cbd_eta2(r, buf);
}

// ---- vectors ----

void pqcrystals_kyber512_ref_polyvec_add(kyber_polyvec *r, const kyber_polyvec *a, const kyber_polyvec *b)
{
    for (int i = 0; i < KYBER512_K; i++)
        pqcrystals_kyber512_ref_poly_add(&r->vec[i], &a->vec[i], &b->vec[i]);
}

void pqcrystals_kyber512_ref_polyvec_reduce(kyber_polyvec *r)
{
    for (auto &p : r->vec)
        pqcrystals_kyber512_ref_poly_reduce(&p);
}

void pqcrystals_kyber512_ref_polyvec_ntt(kyber_polyvec *r)
{
    for (auto &p : r->vec)
        pqcrystals_kyber512_ref_poly_ntt(&p);
}

void pqcrystals_kyber512_ref_polyvec_invntt_tomont(kyber_polyvec *r)
{
    for (auto &p : r->vec)
        pqcrystals_kyber512_ref_poly_invntt_tomont(&p);
}

void pqcrystals_kyber512_ref_polyvec_tobytes(uint8_t r[KYBER512_POLYVECBYTES], kyber_polyvec *a)
{
    for (int i = 0; i < KYBER512_K; i++)
        pqcrystals_kyber512_ref_poly_tobytes(r + i * KYBER512_POLYBYTES, &a->vec[i]);
}

void pqcrystals_kyber512_ref_polyvec_frombytes(kyber_polyvec *r, const uint8_t a[KYBER512_POLYVECBYTES])
{
    for (int i = 0; i < KYBER512_K; i++)
        pqcrystals_kyber512_ref_poly_frombytes(&r->vec[i], a + i * KYBER512_POLYBYTES);
}

void pqcrystals_kyber512_ref_polyvec_compress(uint8_t r[KYBER512_POLYVECCOMPRESSEDBYTES], kyber_polyvec *a)
{
    // Brings the coefficients to 0..q-1 in the caller's vector before the unsigned scaling below.
    for (auto &p : a->vec)
        pqcrystals_kyber512_ref_poly_csubq(&p);
    for (int i = 0; i < KYBER512_K; i++)
        for (int j = 0; j < KYBER512_N / 4; j++) {
            // round(1024x / q) mod 1024, so 1000 gives 308 and 3328 wraps to 0. Four 10-bit values
            // fill five bytes, low bits first, and r moves on by five for each group.
            uint16_t t[4];
            for (int k = 0; k < 4; k++)
                t[k] = (uint16_t)(((((uint32_t)(uint16_t)a->vec[i].coeffs[4 * j + k] << 10) + Q / 2) / Q) & 0x3FF);
            r[0] = (uint8_t)t[0];
            r[1] = (uint8_t)((t[0] >> 8) | (t[1] << 2));
            r[2] = (uint8_t)((t[1] >> 6) | (t[2] << 4));
            r[3] = (uint8_t)((t[2] >> 4) | (t[3] << 6));
            r[4] = (uint8_t)(t[3] >> 2);
            r += 5;
        }
}

void pqcrystals_kyber512_ref_polyvec_decompress(kyber_polyvec *r, const uint8_t a[KYBER512_POLYVECCOMPRESSEDBYTES])
{
    for (int i = 0; i < KYBER512_K; i++)
        for (int j = 0; j < KYBER512_N / 4; j++) {
            // Each entry still holds bits of its neighbour above bit 9; the 0x3FF mask in the loop
            // below removes them. 308 comes back as 1001.
            uint16_t t[4];
            t[0] = (uint16_t)(a[0] | (uint16_t)a[1] << 8);
            t[1] = (uint16_t)((a[1] >> 2) | (uint16_t)a[2] << 6);
            t[2] = (uint16_t)((a[2] >> 4) | (uint16_t)a[3] << 4);
            t[3] = (uint16_t)((a[3] >> 6) | (uint16_t)a[4] << 2);
            a += 5;
            for (int k = 0; k < 4; k++)
                r->vec[i].coeffs[4 * j + k] = (int16_t)(((uint32_t)(t[k] & 0x3FF) * Q + 512) >> 10);
        }
}

void pqcrystals_kyber512_ref_polyvec_pointwise_acc_montgomery(kyber_poly *r, const kyber_polyvec *a,
                                                              const kyber_polyvec *b)
{
    kyber_poly t;
    // The first product goes straight into r, so r must not be part of a or b. Product
    // coefficients stay below 2q in magnitude, so the sum of two fits int16_t and one reduction at
    // the end is enough. The result keeps the factor 2^-16.
    pqcrystals_kyber512_ref_poly_basemul_montgomery(r, &a->vec[0], &b->vec[0]);
    for (int i = 1; i < KYBER512_K; i++) {
        pqcrystals_kyber512_ref_poly_basemul_montgomery(&t, &a->vec[i], &b->vec[i]);
        pqcrystals_kyber512_ref_poly_add(r, r, &t);
    }
    pqcrystals_kyber512_ref_poly_reduce(r);
}

// ---- samplers and symmetric wrappers ----

void pqcrystals_kyber512_ref_cbd_eta1(kyber_poly *r, const uint8_t buf[192])
{
    for (int i = 0; i < KYBER512_N / 4; i++) {
        uint32_t t = load24_le(buf + 3 * i);
        // Adds the bits in groups of three, leaving a count of 0..3 in each 3-bit field, so no
        // carry reaches the next field. A coefficient is the difference of two fields: bits 001011
        // give 2 - 1 = 1, and the range is -3..3.
        uint32_t d = (t & 0x00249249) + ((t >> 1) & 0x00249249) + ((t >> 2) & 0x00249249);
        for (int j = 0; j < 4; j++) {
            int16_t a = (int16_t)((d >> (6 * j)) & 7), b = (int16_t)((d >> (6 * j + 3)) & 7);
            r->coeffs[4 * i + j] = (int16_t)(a - b);
        }
    }
}

void pqcrystals_kyber512_ref_cbd_eta2(kyber_poly *r, const uint8_t buf[128])
{
    for (int i = 0; i < KYBER512_N / 8; i++) {
        uint32_t t = load32_le(buf + 4 * i);
        // The same counting with pairs of bits: each 2-bit field holds 0..2. Bits 0111 give 2 - 1
        // = 1, and the range is -2..2.
        uint32_t d = (t & 0x55555555) + ((t >> 1) & 0x55555555);
        for (int j = 0; j < 8; j++) {
            int16_t a = (int16_t)((d >> (4 * j)) & 3), b = (int16_t)((d >> (4 * j + 2)) & 3);
            r->coeffs[8 * i + j] = (int16_t)(a - b);
        }
    }
}

void pqcrystals_kyber512_ref_kyber_shake128_absorb(uint64_t state[25], const uint8_t seed[KYBER512_SYMBYTES],
                                                   uint8_t x, uint8_t y)
{
    uint8_t ext[KYBER512_SYMBYTES + 2];
    memcpy(ext, seed, KYBER512_SYMBYTES);
    ext[KYBER512_SYMBYTES] = x;
    ext[KYBER512_SYMBYTES + 1] = y;
    // The caller reuses one state array for all matrix entries, so it is cleared before each new
    // stream.
    memset(state, 0, 25 * sizeof(uint64_t));
    shake128_absorb(state, ext, sizeof ext);
}

void pqcrystals_kyber512_ref_kyber_shake256_prf(uint8_t *out, size_t outlen, const uint8_t key[KYBER512_SYMBYTES],
                                                uint8_t nonce)
{
    // The nonce follows the key as one extra byte, so each nonce value yields a separate output
    // stream for the same key.
    uint8_t ext[KYBER512_SYMBYTES + 1];
    memcpy(ext, key, KYBER512_SYMBYTES);
    ext[KYBER512_SYMBYTES] = nonce;
    shake256(out, outlen, ext, sizeof ext);
}

void pqcrystals_kyber512_ref_gen_matrix(kyber_polyvec a[KYBER512_K], const uint8_t seed[KYBER512_SYMBYTES],
                                        int transposed)
{
    uint8_t buf[GEN_MATRIX_NBLOCKS * XOF_BLOCKBYTES];
    uint64_t state[25];
    for (int i = 0; i < KYBER512_K; i++)
        for (int j = 0; j < KYBER512_K; j++) {
            // The two index bytes swap places for the transposed matrix, so entry (i, j) of one
            // form comes from the same stream as entry (j, i) of the other. Both forms must come
            // from the same seed to match.
            if (transposed)
                pqcrystals_kyber512_ref_kyber_shake128_absorb(state, seed, (uint8_t)i, (uint8_t)j);
            else
                pqcrystals_kyber512_ref_kyber_shake128_absorb(state, seed, (uint8_t)j, (uint8_t)i);
            shake128_squeezeblocks(buf, GEN_MATRIX_NBLOCKS, state);
            int16_t *c = a[i].vec[j].coeffs;
            unsigned ctr = rej_uniform(c, KYBER512_N, buf, sizeof buf);
            // Both buffer lengths are multiples of 3: no bytes carry over between them.
            while (ctr < KYBER512_N) {
                // One more block gives 56 further candidates. The state continues the same stream,
                // and sampling resumes behind the coefficients already taken.
                shake128_squeezeblocks(buf, 1, state);
                ctr += rej_uniform(c + ctr, KYBER512_N - ctr, buf, XOF_BLOCKBYTES);
            }
        }
}

} // namespace zyr
