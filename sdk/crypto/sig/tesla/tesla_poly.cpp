// qTESLA arithmetic: reductions, the transforms with their twiddle tables,
// products, the uniform generator of the public polynomials, the challenge
// encoding and the two samplers. Key generation from a seed must give the
// same key bytes everywhere, so every step here is fixed to the bit.
#include "sdk/crypto/sig/tesla/tesla_poly.h"
#include "sdk/crypto/sig/fips202/fips202.h"

#include <array>
#include <cstring>
#include <vector>

namespace zyr_tesla {

namespace {

#include "sdk/crypto/sig/tesla/tesla_gauss_tables.inc"

// ---- twiddle tables, built at compile time from each kind's 2n-th root psi ----

constexpr uint64_t s_mulmod(uint64_t a, uint64_t b, uint64_t q) { return (a * b) % q; }

// Reverses the low `bits` bits of x: for bits = 9, 1 becomes 256 and 6 (binary 110) becomes 192.
// The result is a table index, so x must be below 2^bits.
constexpr uint32_t s_brv(uint32_t x, uint32_t bits)
{
    uint32_t r = 0;
    for (uint32_t i = 0; i < bits; i++)
        r |= ((x >> i) & 1u) << (bits - 1 - i);
    return r;
}

// Both tables hold powers of PSI times 2^32 mod Q. That extra factor cancels the division by 2^32
// in mont, so a twiddle product leaves a coefficient's scaling unchanged. Entries lie in the order
// in which ntt and nttinv walk them, so loops and tables must change together.
template <uint32_t N, uint32_t LOG, uint64_t Q, uint64_t PSI> struct twiddles {
    std::array<int64_t, N> fwd{};
    std::array<int64_t, N> inv{};
    constexpr twiddles()
    {
        std::array<uint64_t, 2 * N> pw{}; // psi^0 .. psi^(2n-1)
        pw[0] = 1;
        for (uint32_t i = 1; i < 2 * N; i++)
            pw[i] = s_mulmod(pw[i - 1], PSI, Q);
        const uint64_t r = (uint64_t(1) << 32) % Q;
        for (uint32_t i = 0; i < N; i++) {
            // The first ntt stage takes fwd[0] = psi^brv(1) = psi^(n/2), the next stage takes two
            // entries, and so on, n - 1 in total. The mask wraps the last index to 0, which keeps
            // brv within LOG bits.
            fwd[i] = int64_t(s_mulmod(pw[s_brv((i + 1) & (N - 1), LOG)], r, Q));
            // psi^-(1 + brv(i)) = psi^(2n - 1 - brv(i))
            inv[i] = int64_t(s_mulmod(pw[2 * N - 1 - s_brv(i, LOG)], r, Q));
        }
    }
};

constexpr twiddles<512, 9, 4205569, 3768668> s_tw0{};
constexpr twiddles<1024, 10, 4206593, 207446> s_tw1{};
constexpr twiddles<1024, 10, 8404993, 5216957> s_tw2{};
constexpr twiddles<1024, 10, 485978113, 250428822> s_tw3{};
constexpr twiddles<2048, 11, 1129725953, 376892449> s_tw4{};

bool s_level1(const tesla_param_t *p) { return p->kind == 0 || p->kind == 3; }

void s_cshake(const tesla_param_t *p, uint8_t *out, size_t outlen, uint16_t cstm, const uint8_t *in, size_t inlen)
{
    if (s_level1(p))
        cshake128_simple(out, outlen, cstm, in, inlen);
    else
        cshake256_simple(out, outlen, cstm, in, inlen);
}

uint64_t s_load_le(const uint8_t *b, unsigned nbytes)
{
    uint64_t v = 0;
    for (unsigned i = 0; i < nbytes; i++)
        v |= uint64_t(b[i]) << (8 * i);
    return v;
}

// Multiplies by a sparse polynomial with h terms of +1 or -1, modulo x^n + 1. Coefficients pushed
// past the top wrap round with their sign flipped: with n = 512 and pos = 3, in[509] is subtracted
// from out[0] and in[0] is added to out[3]. Nothing is reduced here, so the result is the exact
// integer sum.
template <typename T> void s_sparse_mul(poly *out, const T *in, const uint32_t *pos, const int16_t *sign,
                                        const tesla_param_t *p)
{
    const uint32_t n = p->n;
    for (uint32_t i = 0; i < n; i++)
        out[i] = 0;
    for (uint32_t i = 0; i < p->h; i++) {
        const uint32_t ps = pos[i];
        const int64_t sg = sign[i];
        for (uint32_t j = 0; j < ps; j++)
            out[j] -= sg * int64_t(in[j + n - ps]);
        for (uint32_t j = ps; j < n; j++)
            out[j] += sg * int64_t(in[j - ps]);
    }
}

} // namespace

// Estimates the quotient x / q with a multiply and a shift, then subtracts that many q. The result
// is congruent to x but need not be the smallest residue. The shift is on a signed value, so a
// negative x rounds towards minus infinity.
int64_t barr_reduce(int64_t x, const tesla_param_t *p)
{
    int64_t u = int64_t(uint64_t(x) * p->barr_mult) >> p->barr_div;
    return int64_t(uint64_t(x) - uint64_t(u) * p->q);
}

// Montgomery reduction: returns a value congruent to x / 2^32 modulo q. There is no final
// subtraction of q, so for x >= 0 the result can reach about x / 2^32 + q. Adding one would alter
// the stored key bytes.
int64_t mont(int64_t x, const tesla_param_t *p)
{
    // m is chosen modulo 2^32 so that x + q * m ends in 32 zero bits, which makes the shift below
    // an exact division. The 32-bit casts are therefore part of the method.
    uint64_t m = uint32_t(uint32_t(uint64_t(x)) * p->qinv);
    return int64_t(uint64_t(x) + uint64_t(p->q) * m) >> 32;
}

const int64_t *zeta(uint32_t kind)
{
    switch (kind) {
    case 0: return s_tw0.fwd.data();
    case 1: return s_tw1.fwd.data();
    case 2: return s_tw2.fwd.data();
    case 3: return s_tw3.fwd.data();
    case 4: return s_tw4.fwd.data();
    default: return nullptr;
    }
}

const int64_t *zetainv(uint32_t kind)
{
    switch (kind) {
    case 0: return s_tw0.inv.data();
    case 1: return s_tw1.inv.data();
    case 2: return s_tw2.inv.data();
    case 3: return s_tw3.inv.data();
    case 4: return s_tw4.inv.data();
    default: return nullptr;
    }
}

// In-place forward transform, with blocks halving from n / 2 down to 1. Each block uses one
// twiddle, and idx runs on across the stages without a reset.
void ntt(poly *a, const int64_t *w, const tesla_param_t *p)
{
    const uint32_t n = p->n;
    const int64_t q = p->q;
    uint32_t idx = 0;
    for (uint32_t m = n >> 1; m >= 1; m >>= 1) {
        for (uint32_t s = 0; s < n; s += 2 * m) {
            // Each q in the tables is below 2^31, so the cast keeps the value. The product with
            // a[j + m] must still fit in a signed 64-bit integer.
            const int64_t W = int32_t(w[idx++]);
            for (uint32_t j = s; j < s + m; j++) {
                int64_t t = mont(W * a[j + m], p);
                if (p->kind == 4) {
                    // Kind 4 has a modulus above 2^30, so two residues together can pass 31 bits;
                    // it reduces after each butterfly. The other kinds let coefficients grow from
                    // stage to stage.
                    t = int32_t(barr_reduce(t, p));
                    a[j + m] = barr_reduce(2 * q + a[j] - t, p);
                    a[j] = barr_reduce(a[j] + t, p);
                } else {
                    a[j + m] = a[j] + int32_t(uint32_t(q) - uint32_t(t));
                    a[j] = a[j] + t;
                }
            }
        }
    }
}

// In-place inverse transform, with blocks doubling from 1 to n / 2. It does not divide by n; the
// factor n stays in the output unless an input already carries its inverse.
void nttinv(poly *a, const int64_t *w, const tesla_param_t *p)
{
    const uint32_t n = p->n;
    const int64_t q = p->q;
    uint32_t idx = 0;
    for (uint32_t m = 1; m < n; m <<= 1) {
        // Kinds 1-3 reduce the sums only at m = 2, 8, 32, ...; kinds 0 and 4 at every stage.
        const bool reduce = p->kind == 0 || p->kind == 4 || (m & 0xAAAAAAAAu);
        for (uint32_t s = 0; s < n; s += 2 * m) {
            const int64_t W = int32_t(w[idx++]);
            for (uint32_t j = s; j < s + m; j++) {
                // The old a[j] must be saved, since the next line overwrites it and the difference
                // still needs it. The cast keeps 32 bits, so the reduction schedule has to hold
                // these sums within int32 range.
                const int64_t T = int32_t(a[j]);
                a[j] = reduce ? barr_reduce(T + a[j + m], p) : T + a[j + m];
                a[j + m] = mont(W * (T + 2 * q - a[j + m]), p);
                if (p->kind == 4)
                    a[j + m] = barr_reduce(a[j + m], p);
            }
        }
    }
}

// Leaves `in` untouched and transforms the copy. The buffers must not overlap, as memcpy requires.
void poly_ntt(poly *out, const poly *in, const tesla_param_t *p)
{
    memcpy(out, in, sizeof(poly) * p->n);
    ntt(out, zeta(p->kind), p);
}

// Multiplies pointwise in the transform domain and transforms back. The mont step divides by 2^32
// and nttinv leaves a factor n, so a_hat has to carry the offsetting constant; poly_uniform puts
// r2_invn into its output. Each index is read before it is written, so out may be the same array
// as a_hat or b.
void poly_mul(poly *out, const poly *a_hat, const poly *b, const tesla_param_t *p)
{
    const uint32_t n = p->n;
    std::vector<poly> tmp;
    const poly *bh = b;
    if (p->kind <= 2) {
        tmp.resize(n);
        poly_ntt(tmp.data(), b, p);
        bh = tmp.data();
    }
    for (uint32_t i = 0; i < n; i++)
        out[i] = mont(a_hat[i] * bh[i], p);
    nttinv(out, zetainv(p->kind), p);
}

// Plain addition without reduction, so the caller must allow for the wider range.
void poly_add(poly *out, const poly *x, const poly *y, const tesla_param_t *p)
{
    for (uint32_t i = 0; i < p->n; i++)
        out[i] = x[i] + y[i];
}

void poly_sub(poly *out, const poly *x, const poly *y, const tesla_param_t *p)
{
    // The added 2q changes which representative barr_reduce returns, not the residue, so the split
    // by kind shows in the output.
    const int64_t q2 = p->kind <= 2 ? 2 * int64_t(p->q) : 0;
    for (uint32_t i = 0; i < p->n; i++)
        out[i] = barr_reduce(x[i] + q2 - y[i], p);
}

// Rejection sampling: masks each draw to q_log bits and drops those not below q, which avoids the
// bias of a plain modulo. The number of bytes used thus depends on the seed.
bool poly_uniform(poly *a, const uint8_t *seed_a, const tesla_param_t *p)
{
    const unsigned nbytes = (p->q_log + 7) / 8;
    const uint64_t mask = (uint64_t(1) << p->q_log) - 1;
    const uint32_t total = p->k * p->n;
    uint32_t nblocks = p->gen_a;
    std::vector<uint8_t> buf;
    try {
        buf.resize(size_t(SHAKE128_RATE) * nblocks);
    } catch (...) {
        return false;
    }
    uint16_t cstm = 0;
    cshake128_simple(buf.data(), buf.size(), cstm++, seed_a, TESLA_SEED_BYTES);
    uint32_t pos = 0, i = 0;
    while (i < total) {
        // Asks whether a full group of four draws is left. With 3-byte draws and one 168-byte
        // block, the last group starts at 156. After the first refill nblocks is 1, because just
        // one block of the buffer is fresh.
        if (pos > SHAKE128_RATE * nblocks - 4 * nbytes) {
            nblocks = 1;
            cshake128_simple(buf.data(), SHAKE128_RATE, cstm++, seed_a, TESLA_SEED_BYTES);
            pos = 0;
        }
        uint64_t v[4];
        for (unsigned t = 0; t < 4; t++)
            v[t] = s_load_le(&buf[pos + t * nbytes], nbytes) & mask;
        pos += 4 * nbytes;
        // Draws beyond the last coefficient are thrown away, so a group may be used in part.
        for (unsigned t = 0; t < 4; t++)
            if (v[t] < p->q && i < total)
                a[i++] = mont(int64_t(v[t] * p->r2_invn), p);
    }
    return true;
}

void sparse_mul16(poly *out, const int16_t *s, const uint32_t *pos, const int16_t *sign, const tesla_param_t *p)
{
    s_sparse_mul(out, s, pos, sign, p);
}

void sparse_mul8(poly *out, const int8_t *s, const uint32_t *pos, const int16_t *sign, const tesla_param_t *p)
{
    s_sparse_mul(out, s, pos, sign, p);
}

// Unlike the 16-bit and 8-bit forms, this one reduces, once, after all h terms are summed.
void sparse_mul32(poly *out, const int32_t *t, const uint32_t *pos, const int16_t *sign, const tesla_param_t *p)
{
    s_sparse_mul(out, t, pos, sign, p);
    for (uint32_t i = 0; i < p->n; i++)
        out[i] = barr_reduce(out[i], p);
}

// Expands c into h distinct positions with signs. Each candidate takes three bytes: two give the
// position, high byte first, and the low bit of the third gives the sign. Bytes 0x12, 0x34 with n
// = 512 give 0x1234 & 511 = 52. The mask needs n to be a power of two.
void encode_c(uint32_t *pos, int16_t *sign, const uint8_t c[TESLA_CRYPTO_C_BYTES], const tesla_param_t *p)
{
    uint8_t r[SHAKE128_RATE];
    std::vector<uint8_t> marked(p->n, 0);
    uint16_t cstm = 0;
    cshake128_simple(r, sizeof(r), cstm++, c, TESLA_CRYPTO_C_BYTES);
    uint32_t cnt = 0, i = 0;
    while (i < p->h) {
        if (cnt > SHAKE128_RATE - 3) {
            cshake128_simple(r, sizeof(r), cstm++, c, TESLA_CRYPTO_C_BYTES);
            cnt = 0;
        }
        const uint32_t ps = ((uint32_t(r[cnt]) << 8) | r[cnt + 1]) & (p->n - 1);
        // A repeated position is skipped along with its sign byte, so no term can cancel or double
        // another.
        if (!marked[ps]) {
            marked[ps] = 1;
            pos[i] = ps;
            sign[i] = (r[cnt + 2] & 1) ? -1 : 1;
            i++;
        }
        cnt += 3;
    }
}

// Draws n coefficients from b_bits + 1 random bits each, shifted down by b. The low byte of the
// nonce selects the stream, so nonces equal modulo 256 give the same polynomial for one seed.
bool sample_y(poly *y, const uint8_t rand[TESLA_SEED_BYTES], uint32_t nonce, const tesla_param_t *p)
{
    // Rounds b_bits + 1 up to whole bytes: b_bits = 19 needs 20 bits, hence 3 bytes.
    const unsigned nbytes = (p->b_bits + 8) / 8;
    const uint32_t rate = s_level1(p) ? SHAKE128_RATE : SHAKE256_RATE;
    const uint64_t mask = (uint64_t(1) << (p->b_bits + 1)) - 1;
    const int64_t top = int64_t(1) << p->b_bits;
    uint16_t cstm = uint16_t((nonce & 0xFF) << 8);
    std::vector<uint8_t> buf;
    try {
        buf.resize(size_t(p->n) * nbytes);
    } catch (...) {
        return false;
    }
    s_cshake(p, buf.data(), buf.size(), cstm++, rand, TESLA_SEED_BYTES);
    uint32_t limit = p->n * nbytes, pos = 0;
    for (uint32_t i = 0; i < p->n;) {
        if (pos >= limit) {
            s_cshake(p, buf.data(), rate, cstm++, rand, TESLA_SEED_BYTES);
            // Drops the tail of a block that holds no whole draw: a rate of 136 with 3-byte draws
            // gives a limit of 135.
            limit = nbytes * (rate / nbytes);
            pos = 0;
        }
        y[i] = int64_t(s_load_le(&buf[pos], nbytes) & mask) - int64_t(p->b);
        pos += nbytes;
        // On a rejected value i stays put, and the next draw overwrites y[i].
        if (y[i] != top)
            i++;
    }
    return true;
}

// Accepts with a probability read from the tables for t, by comparing 62 random bits with a 62-bit
// threshold. t is split into three base-32 digits, so 2087 = 2 * 1024 + 1 * 32 + 7 uses entries 2,
// 1 and 7. Bits of t above the fifteenth are ignored.
int bernoulli(uint64_t word, int64_t t, uint32_t kind)
{
    if (kind > TESLA_KIND_MAX)
        return 0;
    const double(*e)[32] = s_gauss_exp[kind < 3 ? kind : 3];
    // The order of these multiplications fixes the rounding of v; regrouping them could shift the
    // threshold and with it the sampled keys.
    double v = e[2][(t >> 10) & 31] * e[1][(t >> 5) & 31];
    v = v * (4611686018427387904.0 * e[0][t & 31]); // 2^62
    v = v + 0.5;
    const uint64_t V = uint64_t(v);
    return (word & ((uint64_t(1) << 62) - 1)) < V;
}

// Builds each coefficient in steps: xc comes from a coarse table search, a uniform y below xi
// fills the gap between multiples of xi, and bernoulli corrects the shape. A rejection there
// restarts from xc. Sign and zero handling come last. The order and number of next() calls decide
// the output.
bool sample_gauss_poly(int16_t *x, const uint8_t seed[TESLA_SEED_BYTES], uint32_t nonce, const tesla_param_t *p)
{
    const bool l1 = s_level1(p);
    const unsigned A = l1 ? 2 : 3;
    const uint64_t rmask = l1 ? (uint64_t(1) << 58) - 1 : (uint64_t(1) << 42) - 1;
    const uint64_t M = l1 ? 0x321020100200100ull : 0x32102010020ull;
    const unsigned K = l1 ? 12 : 14;
    const unsigned P = l1 ? 122 : 170;
    // Thresholds T_1..T_K as A words, most significant first.
    uint64_t thr[14][3] = {};
    for (unsigned k = 0; k < K; k++) {
        if (k)
            memcpy(thr[k], thr[k - 1], sizeof(thr[k]));
        // Each threshold adds 2^(P - 1 - k * k) to the one before, so the chance of xc = k falls
        // in proportion to 2^(-k * k). M equals the top word of the last threshold.
        const unsigned bit = P - 1 - k * k;
        thr[k][A - 1 - bit / 64] |= uint64_t(1) << (bit % 64);
    }
    const float xi = p->xi;
    const uint32_t n = p->n;
    std::vector<uint8_t> bytes;
    std::vector<uint64_t> word;
    try {
        bytes.resize(size_t(n) * 8);
        word.resize(n);
    } catch (...) {
        return false;
    }
    uint16_t cstm = uint16_t((nonce & 0xFF) << 8);
    uint32_t j = 0;
    auto fill = [&] {
        s_cshake(p, bytes.data(), bytes.size(), cstm++, seed, TESLA_SEED_BYTES);
        for (uint32_t w = 0; w < n; w++)
            word[w] = s_load_le(&bytes[8 * w], 8);
        j = 0;
    };
    // A coefficient that outruns the buffer continues in the next block of the
    // same stream; draws that stay inside the buffer are unaffected.
    auto next = [&]() -> uint64_t {
        if (j >= n)
            fill();
        return word[j++];
    };
    fill();
    for (uint32_t i = 0; i < n; i++) {
        // Starts a coefficient on fresh output when 45 or fewer words are left; for n = 512 that
        // is from j = 467. The words skipped are part of the fixed stream.
        if (j + 45 >= n)
            fill();
        for (;;) {
            uint64_t rbits = next();
            int nbits = 64;
            int64_t z, y;
            do {
                unsigned xc;
                for (;;) {
                    uint64_t r[3];
                    r[0] = next();
                    // The top 6 bits of r[0] lie outside rmask, so they are saved as extra random
                    // bits. The limit of 58 keeps rbits from overflowing 64 bits.
                    if (nbits <= 58) {
                        rbits = (rbits << 6) | (r[0] >> 58);
                        nbits += 6;
                    }
                    r[0] &= rmask;
                    // These words are drawn before the test against M, so a rejected try uses up A
                    // words as well.
                    for (unsigned a = 1; a < A; a++)
                        r[a] = next();
                    if (r[0] > M)
                        continue;
                    xc = 0;
                    for (unsigned k = 0; k < K; k++) {
                        bool ge = true;
                        for (unsigned a = 0; a < A; a++) {
                            if (r[a] != thr[k][a]) {
                                ge = r[a] > thr[k][a];
                                break;
                            }
                        }
                        xc += ge;
                    }
                    break;
                }
                do {
                    uint64_t u;
                    do {
                        if (nbits <= 5) {
                            rbits = next();
                            nbits = 64;
                        }
                        u = rbits & 63;
                        rbits = uint64_t(int64_t(rbits) >> 6);
                        // nbits counts the valid low bits of rbits; the signed shift fills the top
                        // with copies of the sign bit, which are not random and must not be used.
                        nbits -= 6;
                    } while (u == 63);
                    if (nbits <= 1) {
                        rbits = next();
                        nbits = 64;
                    }
                    y = int64_t(4 * (u % 7) + (rbits & 3));
                    rbits = uint64_t(int64_t(rbits) >> 2);
                    nbits -= 2;
                } while (!(float(y) < xi));
                z = int64_t(float(xc) * xi) + y;
            } while (!bernoulli(next(), y * (2 * z - y), p->kind));
            // Moves the remaining bits to the top. nbits stays even, so if it is not 0 there are
            // two bits for the tests below; at 0 the shift would be by 64, which is undefined,
            // hence the new word.
            const uint64_t w = nbits == 0 ? next() : rbits << (64 - nbits);
            // Zero would be reached with either sign and so come up twice as often; half of the
            // zeros are rejected and the coefficient starts again.
            if (!(w >> 63) && z == 0)
                continue;
            x[i] = int16_t(((w >> 62) & 1) ? z : -z);
            break;
        }
    }
    return true;
}

} // namespace zyr_tesla
