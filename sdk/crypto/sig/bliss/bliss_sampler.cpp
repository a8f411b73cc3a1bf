// BLISS-B parameter table, entropy source, samplers, transform and the
// challenge oracle. The entropy source's output order is fixed to the bit:
// a key derived again from the same 64-byte seed must be the same key.
#include "sdk/crypto/sig/bliss/bliss_inner.h"
#include "sdk/crypto/sig/fips202/fips202.h"

#include <cstring>
#include <utility>
#include <vector>

namespace {

#include "sdk/crypto/sig/bliss/bliss_tables.inc"

} // namespace

// Supplies the numbers and the random and polynomial arithmetic that key generation, signing and
// verification run on. A 64-byte seed fills byte, 16-bit and 64-bit pools; the samplers draw from
// these and turn the bits into Gaussian values or accept/reject answers. Polynomials are
// multiplied by a forward transform, a pointwise product and an inverse transform, with residues
// kept in [0, q). The pools share one seed counter, so a change in when any of them is refilled
// changes all later output.
const bliss_param_t bliss_b_params[BLISS_KIND_MAX + 1] = {
    {0, 7681, 256, 5, 480, 15362, 559167, 279583, 3841, 12, 530, 6210064, 141, 39, 100, 17928, 2.44, s_w_7681_256,
     s_r_7681_256, 19, 64},
    {1, 12289, 512, 10, 24, 24578, 349496, 174748, 6145, 23, 2100, 165688384, 154, 0, 215, 17825, 1.21,
     s_w_12289_512, s_r_12289_512, 21, 64},
    {2, 12289, 512, 10, 24, 24578, 349496, 174748, 6145, 23, 1563, 122633476, 154, 0, 107, 17825, 2.18,
     s_w_12289_512, s_r_12289_512, 19, 64},
    {3, 12289, 512, 9, 48, 24578, 349496, 174748, 6145, 30, 1760, 104162436, 216, 16, 250, 42270, 1.4,
     s_w_12289_512, s_r_12289_512, 21, 64},
    {4, 12289, 512, 8, 96, 24578, 349496, 174748, 6145, 39, 1613, 98029801, 231, 31, 271, 69576, 1.61,
     s_w_12289_512, s_r_12289_512, 22, 64},
};

bool bliss_params_init(bliss_param_t *params, uint32_t kind)
{
    if (!params)
        return false;
    // Cleared before the kind is checked, so a bad kind leaves zeros rather than old values.
    memset(params, 0, sizeof(*params));
    if (kind > BLISS_KIND_MAX)
        return false;
    *params = bliss_b_params[kind];
    return true;
}

namespace zyr_bliss {

namespace {

// Fills a 640-byte pool with ten SHA3-512 blocks of the running seed, counting it up after each.
void s_refill(entropy_t *e, uint8_t *pool)
{
    for (int b = 0; b < 10; b++) {
        sha3_512(pool + 64 * b, e->seed, BLISS_SEED_BYTES);
        // Adds one to the seed as a little-endian number, stopping at the first byte that does not
        // roll over: bytes ff 00 become 00 01.
        for (int i = 0; i < BLISS_SEED_BYTES && ++e->seed[i] == 0; i++) {
        }
    }
}

uint64_t s_le64(const uint8_t *p)
{
    uint64_t v = 0;
    for (int i = 7; i >= 0; i--)
        v = (v << 8) | p[i];
    return v;
}

// k_sigma_bits is the width of a draw that covers 0..k_sigma-1, for example 7 bits (0..127) for
// 118 and 9 bits (0..511) for 295.
struct sigma_row {
    uint32_t sigma;
    uint16_t k_sigma, k_sigma_bits;
    const uint8_t *t64, *t128;
};

const sigma_row s_sigmas[] = {
    {100, 118, 7, c_bliss_100_19_64, c_bliss_100_19_128}, {107, 126, 7, c_bliss_107_19_64, c_bliss_107_19_128},
    {215, 254, 8, c_bliss_215_21_64, c_bliss_215_21_128}, {250, 295, 9, c_bliss_250_21_64, c_bliss_250_21_128},
    {271, 320, 9, c_bliss_271_22_64, c_bliss_271_22_128},
};

const sigma_row *s_sigma_row(uint32_t sigma, uint32_t precision)
{
    if (precision != 64 && precision != 128)
        return nullptr;
    for (const auto &r : s_sigmas)
        if (r.sigma == sigma)
            return &r;
    return nullptr;
}

inline int32_t s_mod(int32_t x, int32_t q)
{
    int32_t r = x % q;
    return r < 0 ? r + q : r;
}

// Reverses the log2(n) low bits of x; n must be a power of two. With n = 8, 3 (011) becomes 6
// (110).
uint32_t s_brv(uint32_t x, uint32_t n)
{
    uint32_t r = 0;
    for (uint32_t b = 1; b < n; b <<= 1, x >>= 1)
        r = (r << 1) | (x & 1);
    return r;
}

// In-place radix-2 transform: bit-reversed reordering, then butterflies of doubling width h.
// Inputs must lie in [0, q); the largest product, 12288 * 12288 = 150994944, then fits in 32 bits.
void ntt32_fft(int32_t *v, uint32_t n, int32_t q, const int32_t *w)
{
    for (uint32_t i = 0; i < n; i++) {
        uint32_t j = s_brv(i, n);
        // Swapping only when i < j handles each pair once; without the test a second swap would
        // undo the first.
        if (i < j)
            std::swap(v[i], v[j]);
    }
    for (uint32_t h = 1; h < n; h <<= 1) {
        const uint32_t s = n / h;
        for (uint32_t k = 0; k < n; k += 2 * h) {
            const int32_t x = v[k], y = v[k + h];
            v[k] = s_mod(x + y, q);
            v[k + h] = s_mod(x - y, q);
            for (uint32_t j = 1; j < h; j++) {
                const int32_t t = s_mod(w[j * s] * v[k + j + h], q);
                const int32_t a = v[k + j];
                v[k + j] = s_mod(a + t, q);
                v[k + j + h] = s_mod(a - t, q);
            }
        }
    }
}

// Final step of the inverse transform: moves index i to n - i. The factors in r carry a minus sign
// that is right for the moved entries, because psi^n = -1. Index 0 does not move, so its sign is
// turned back here, with 0 staying 0.
void ntt32_flp(int32_t *v, uint32_t n, int32_t q)
{
    for (uint32_t i = 1, j = n - 1; i < j; i++, j--)
        std::swap(v[i], v[j]);
    v[0] = v[0] <= 0 ? -v[0] : q - v[0];
}

} // namespace

void entropy_init(entropy_t *e, const uint8_t seed[BLISS_SEED_BYTES])
{
    memcpy(e->seed, seed, BLISS_SEED_BYTES);
    // The filling order of the three pools is part of the fixed output, as each refill moves the
    // shared seed on by ten.
    s_refill(e, e->char_pool);
    s_refill(e, e->int16_pool);
    s_refill(e, e->int64_pool);
    e->char_index = 0;
    e->int16_index = 0;
    e->bit_pool = s_le64(e->int64_pool);
    // Word 0 is already loaded into bit_pool, so the next reload takes word 1.
    e->int64_index = 1;
    e->bit_index = 0;
}

uint8_t entropy_random_uint8(entropy_t *e)
{
    if (e->char_index >= sizeof(e->char_pool)) {
        s_refill(e, e->char_pool);
        e->char_index = 0;
    }
    return e->char_pool[e->char_index++];
}

// Yields 320 little-endian values per refill, independent of the byte and bit pools.
uint16_t entropy_random_uint16(entropy_t *e)
{
    if (e->int16_index >= sizeof(e->int16_pool) / 2) {
        s_refill(e, e->int16_pool);
        e->int16_index = 0;
    }
    const uint8_t *p = e->int16_pool + 2 * e->int16_index++;
    return uint16_t(p[0] | (p[1] << 8));
}

// Hands out each 64-bit word from its lowest bit up; the pool of 80 words is refilled only when a
// bit is needed beyond the last one.
uint32_t entropy_random_bit(entropy_t *e)
{
    if (e->bit_index >= 64) {
        if (e->int64_index >= sizeof(e->int64_pool) / 8) {
            s_refill(e, e->int64_pool);
            e->int64_index = 0;
        }
        e->bit_pool = s_le64(e->int64_pool + 8 * e->int64_index++);
        e->bit_index = 0;
    }
    const uint32_t bit = uint32_t(e->bit_pool & 1);
    e->bit_pool >>= 1;
    e->bit_index++;
    return bit;
}

uint32_t entropy_random_bits(entropy_t *e, uint32_t count)
{
    uint32_t r = 0;
    for (uint32_t i = 0; i < count; i++)
        r = (r << 1) | entropy_random_bit(e);
    return r;
}

// Null for a sigma not in the list, a precision other than 64 or 128, or an ell outside 19..22.
const uint8_t *get_table(uint32_t sigma, uint32_t ell, uint32_t precision)
{
    const sigma_row *r = s_sigma_row(sigma, precision);
    if (!r || ell < 19 || ell > 22)
        return nullptr;
    return precision == 64 ? r->t64 : r->t128;
}

uint16_t get_k_sigma(uint32_t sigma, uint32_t precision)
{
    const sigma_row *r = s_sigma_row(sigma, precision);
    return r ? r->k_sigma : 0;
}

uint16_t get_k_sigma_bits(uint32_t sigma, uint32_t precision)
{
    const sigma_row *r = s_sigma_row(sigma, precision);
    return r ? r->k_sigma_bits : 0;
}

bool sampler_init(sampler_t *s, uint32_t sigma, uint32_t ell, uint32_t precision, entropy_t *entropy)
{
    s->entropy = entropy;
    s->sigma = sigma;
    s->ell = ell;
    s->precision = precision;
    s->columns = precision / 8;
    s->table = get_table(sigma, ell, precision);
    s->k_sigma = get_k_sigma(sigma, precision);
    s->k_sigma_bits = get_k_sigma_bits(sigma, precision);
    return s->table != nullptr;
}

// Accepts with a probability that is the product of the table fractions for the set bits of x,
// which makes it fall exponentially in x. Each fraction is compared with random bytes from the
// most significant on: a smaller byte passes the bit, a larger one rejects, an equal one moves to
// the next column. If all columns are equal the bit passes. x = 0 returns true without drawing.
bool sampler_ber_exp(sampler_t *s, uint32_t x)
{
    for (uint32_t i = s->ell; i-- > 0;) {
        if (!((x >> i) & 1))
            continue;
        const uint8_t *row = s->table + size_t(i) * s->columns;
        for (uint32_t col = 0; col < s->columns; col++) {
            const uint8_t r = entropy_random_uint8(s->entropy);
            if (r < row[col])
                break;
            if (r > row[col])
                return false;
        }
    }
    return true;
}

// Accepts with probability 1/cosh without computing it. If a is the chance that sampler_ber_exp
// accepts x2, a round returns true with chance a and repeats with chance (1 - a)(1 + a)/2, which
// sums to 2a/(1 + a^2). For a = 1/2 that is 0.8; for x = 0 it is 1.
bool sampler_ber_cosh(sampler_t *s, int32_t x)
{
    const uint32_t x2 = 2 * (x < 0 ? 0u - uint32_t(x) : uint32_t(x));
    for (;;) {
        if (sampler_ber_exp(s, x2))
            return true;
        if (entropy_random_bit(s->entropy))
            continue;
        if (!sampler_ber_exp(s, x2))
            return false;
    }
}

int32_t sampler_gauss(sampler_t *s)
{
    entropy_t *e = s->entropy;
    for (;;) {
        // Picks x with weight 2^(-x^2): a first bit of 1 gives x = 0, and each further step needs
        // 1, 3, 5 ... bits. All zeros keep x, the value 1 raises it, anything else restarts. So x
        // = 2 has chance 1/2 * 1/2 * 1/8 = 1/32, a sixteenth of that of x = 0.
        uint32_t x = 0;
        if (!entropy_random_bit(e)) {
            x = 1;
            bool again = false;
            for (uint32_t len = 1;; len += 2) {
                const uint32_t b = entropy_random_bits(e, len);
                if (b == 0)
                    break;
                if (b != 1) {
                    again = true;
                    break;
                }
                if (++x == 17) {
                    x = 0;
                    break;
                }
            }
            if (again)
                continue;
        }
        uint32_t y;
        // Draws again instead of reducing, so that y is uniform below k_sigma.
        do
            y = entropy_random_bits(e, s->k_sigma_bits);
        while (y >= s->k_sigma);
        const uint32_t sign = entropy_random_bit(e);
        // Zero could come with either sign; dropping one of them keeps it from counting twice.
        if (!x && !y && !sign)
            continue;
        // This is z^2 - (k_sigma * x)^2 for z = y + k_sigma * x, the part of the Gaussian weight
        // that x does not cover yet. With k_sigma = 118, x = 1 and y = 10 it is 10 * 246 = 2460 =
        // 128^2 - 118^2.
        const uint32_t t = y * (y + 2u * s->k_sigma * x);
        if (!sampler_ber_exp(s, t))
            continue;
        const int32_t z = int32_t(y + uint32_t(s->k_sigma) * x);
        return sign ? z : -z;
    }
}

bool init_ntt_state(ntt_state_t *state, uint32_t kind)
{
    if (kind > BLISS_KIND_MAX)
        return false;
    state->q = int32_t(bliss_b_params[kind].q);
    state->n = bliss_b_params[kind].n;
    state->w = bliss_b_params[kind].w;
    state->r = bliss_b_params[kind].r;
    return true;
}

// Multiplying by psi^i first makes the cyclic transform compute products mod x^n + 1. Input may be
// negative, and out may be the same array as in.
void forward_ntt(const ntt_state_t *st, int32_t *out, const int32_t *in)
{
    for (uint32_t i = 0; i < st->n; i++)
        out[i] = s_mod(s_mod(in[i], st->q) * st->w[i], st->q);
    ntt32_fft(out, st->n, st->q, st->w);
}

void inverse_ntt(const ntt_state_t *st, int32_t *out, const int32_t *in)
{
    if (out != in)
        memcpy(out, in, sizeof(int32_t) * st->n);
    ntt32_fft(out, st->n, st->q, st->w);
    for (uint32_t i = 0; i < st->n; i++)
        out[i] = s_mod(out[i] * st->r[i], st->q);
    ntt32_flp(out, st->n, st->q);
}

void product_ntt(const ntt_state_t *st, int32_t *out, const int32_t *a, const int32_t *b)
{
    for (uint32_t i = 0; i < st->n; i++)
        out[i] = s_mod(a[i] * b[i], st->q);
}

void negate_ntt(const ntt_state_t *st, int32_t *v)
{
    for (uint32_t i = 0; i < st->n; i++)
        v[i] = s_mod(-v[i], st->q);
}

// Square and multiply from the lowest bit of e. x must lie in [0, q) so that the first square
// fits, and e must not be negative.
int32_t ntt32_pwr(int32_t x, int32_t e, int32_t q)
{
    int32_t r = 1;
    for (; e; e >>= 1) {
        if (e & 1)
            r = s_mod(r * x, q);
        x = s_mod(x * x, q);
    }
    return r;
}

// A zero in the transform domain means that no inverse exists. Otherwise each value is raised to q
// - 2, its inverse for a prime q: with q = 7681, 2 becomes 3841. The result stays in the transform
// domain, and out is overwritten on failure too.
bool invert_polynomial(const ntt_state_t *st, int32_t *out, const int32_t *in)
{
    forward_ntt(st, out, in);
    for (uint32_t i = 0; i < st->n; i++)
        if (out[i] == 0)
            return false;
    for (uint32_t i = 0; i < st->n; i++)
        out[i] = ntt32_pwr(out[i], st->q - 2, st->q);
    return true;
}

bool generateC(uint32_t *indices, uint32_t kappa, const int32_t *values, uint32_t n, uint8_t *buf, size_t buf_len)
{
    for (uint32_t j = 0; j < n; j++) {
        buf[64 + 2 * j] = uint8_t(values[j]);
        buf[65 + 2 * j] = uint8_t(values[j] >> 8);
    }
    std::vector<uint8_t> taken(n);
    uint8_t h[64];
    for (int pass = 0; pass < 256; pass++) {
        // The last byte, also the high byte of the last value, doubles as the pass counter and is
        // raised before the first hash too. Signer and verifier must do this alike, or their
        // challenges differ.
        buf[buf_len - 1]++;
        sha3_512(h, buf, uint32_t(buf_len));
        // A pass that falls short of kappa is thrown away whole; indices are not gathered across
        // passes.
        std::fill(taken.begin(), taken.end(), 0);
        uint32_t count = 0;
        auto take = [&](uint32_t idx) {
            if (!taken[idx]) {
                taken[idx] = 1;
                indices[count++] = idx;
            }
            return count == kappa;
        };
        if (n == 256) {
            for (int l = 0; l < 64; l++)
                if (take(h[l]))
                    return true;
        } else {
            uint8_t b = 0;
            for (int l = 0; l < 64; l++) {
                // For n = 512 each group of eight hash bytes gives seven 9-bit indices: the first
                // byte supplies their low bits. First byte 5 followed by 3 and 3 gives 7, then 6.
                // That is up to 56 candidates per pass.
                if (l % 8 == 0)
                    b = h[l++];
                const uint32_t idx = 2u * h[l] + (b & 1u);
                b >>= 1;
                if (take(idx))
                    return true;
            }
        }
    }
    return false;
}

// Places exactly nz1 entries of +-1 and then nz2 of +-2. One 16-bit draw gives both sign (low bit)
// and position, so u = 7 puts +1 at index 3; a draw that hits a taken place is dropped whole. nz1
// + nz2 must not exceed n, or the loop would not end.
void uniform_poly(int32_t *v, uint32_t n, uint32_t nz1, uint32_t nz2, entropy_t *entropy)
{
    memset(v, 0, sizeof(int32_t) * n);
    for (uint32_t placed = 0; placed < nz1;) {
        const uint16_t u = entropy_random_uint16(entropy);
        const uint32_t i = (u >> 1) % n;
        if (!v[i]) {
            v[i] = (u & 1) ? 1 : -1;
            placed++;
        }
    }
    for (uint32_t placed = 0; placed < nz2;) {
        const uint16_t u = entropy_random_uint16(entropy);
        const uint32_t i = (u >> 1) % n;
        if (!v[i]) {
            v[i] = (u & 1) ? 2 : -2;
            placed++;
        }
    }
}

} // namespace zyr_bliss
