// BLISS-B key generation, signing (rejection sampling with the greedy choice of
// signs for S*c) and verification over the machinery of bliss_sampler.cpp.
#include "sdk/crypto/sig/bliss/bliss.h"
#include "sdk/crypto/sig/bliss/bliss_inner.h"
#include "sdk/crypto/sig/fips202/fips202.h"
#include "sdk/core/zyr_common.h"
#include "sdk/core/zyr_log.h"

#include <cstdlib>
#include <cstring>
#include <vector>

// Makes BLISS-B keys, signs and verifies. Signing masks the secret product S*c with Gaussian noise
// and starts over until the result passes two random acceptance tests and the norm bounds. Both
// sides hash the message and feed the hash with a rounded, reduced vector to generateC; a
// signature is valid when the verifier rebuilds the same index list. Parameters come from the kind
// stored in the key, and the entropy source is advanced by every draw, so the order of draws is
// part of the result.
#define LOG_TAG "zyr_crypto_sign_bliss"

using namespace zyr_bliss;

namespace {

int32_t *s_alloc(uint32_t n) { return static_cast<int32_t *>(calloc(n, sizeof(int32_t))); }

// n must be the allocated length, since it sets how many bytes are wiped before the free; null is
// accepted.
void s_wipe_free(int32_t *v, uint32_t n)
{
    if (v)
        zyr_memzero_secure(v, sizeof(int32_t) * n);
    free(v);
}

// Works in 64 bits because the magnitude of the smallest int32 value, 2147483648, does not fit in
// 32.
int64_t s_max_norm(const int32_t *v, uint32_t n)
{
    int64_t m = 0;
    for (uint32_t i = 0; i < n; i++) {
        int64_t a = v[i] < 0 ? -int64_t(v[i]) : v[i];
        if (a > m)
            m = a;
    }
    return m;
}

// The sum can overflow for arbitrary input (512 squares of up to 2^62), so callers with foreign
// data check s_max_norm first.
int64_t s_norm2(const int32_t *v, uint32_t n)
{
    int64_t s = 0;
    for (uint32_t i = 0; i < n; i++)
        s += int64_t(v[i]) * v[i];
    return s;
}

// Sums in unsigned arithmetic, where wrapping is defined, and converts back at the end.
int32_t s_scalar(const int32_t *v, const int32_t *w, uint32_t n)
{
    uint32_t s = 0;
    for (uint32_t i = 0; i < n; i++)
        s += uint32_t(v[i]) * uint32_t(w[i]);
    return int32_t(s);
}

// Coefficients of a key polynomial all in [lo, hi]. Keys come from files and
// records: a value outside its range would overflow the transform arithmetic,
// and a transform coefficient of q or more is another spelling of a smaller one.
bool s_in_range(const int32_t *v, uint32_t n, int32_t lo, int32_t hi)
{
    for (uint32_t i = 0; i < n; i++)
        if (v[i] < lo || v[i] > hi)
            return false;
    return true;
}

// Result in [0, m) for negative x too: -3 mod 15362 gives 15359, where the bare % would give -3.
inline int32_t s_mod(int64_t x, int64_t m)
{
    int64_t r = x % m;
    return int32_t(r < 0 ? r + m : r);
}

// Work arrays of n coefficients, wiped and freed together.
struct work {
    uint32_t n;
    std::vector<int32_t *> arrays;
    explicit work(uint32_t n_) : n(n_) {}
    // Returns a zeroed array, or null when memory runs out; a null is not recorded, so the caller
    // has to test each result.
    int32_t *get()
    {
        int32_t *v = s_alloc(n);
        if (v)
            arrays.push_back(v);
        return v;
    }
    ~work()
    {
        for (int32_t *v : arrays)
            s_wipe_free(v, n);
    }
};

// v = a_q * x mod q (a given in the transform domain), values in [0, q).
void s_mul_a(const ntt_state_t *st, int32_t *v, const int32_t *x, const int32_t *a)
{
    forward_ntt(st, v, x);
    product_ntt(st, v, v, a);
    inverse_ntt(st, v, v);
}

} // namespace

int bliss_b_private_key_gen(bliss_private_key_t *key, uint32_t kind, entropy_t *entropy)
{
    bliss_param_t p;
    ntt_state_t st;
    if (!key || !entropy || !bliss_params_init(&p, kind) || !init_ntt_state(&st, kind))
        return -3;
    const uint32_t n = p.n;
    key->kind = kind;
    key->s1 = s_alloc(n);
    key->s2 = s_alloc(n);
    key->a = s_alloc(n);
    work w(n);
    int32_t *t = w.get(), *inv = w.get();
    // Leaves the key with null arrays, so that deleting it after a failure frees nothing twice.
    auto release = [&](int code) {
        s_wipe_free(key->s1, n);
        s_wipe_free(key->s2, n);
        s_wipe_free(key->a, n);
        key->s1 = key->s2 = key->a = nullptr;
        return code;
    };
    if (!key->s1 || !key->s2 || !key->a || !t || !inv)
        return release(-1);

    // s2 is drawn before s1. Swapping the two would give a different key for the same seed.
    uniform_poly(key->s2, n, p.nz1, p.nz2, entropy);
    for (uint32_t i = 0; i < n; i++)
        key->s2[i] *= 2;
    // With g in -2..2, doubling gives -4..4 and the subtraction puts coefficient 0 in -5..3; this
    // is why signing accepts s2 in -5..5.
    key->s2[0] -= 1;
    forward_ntt(&st, t, key->s2);

    bool inverted = false;
    // Only s1 is drawn again when it has a zero in the transform domain. Each retry goes on along
    // the same entropy stream, so the outcome still depends on the seed alone.
    for (int attempt = 0; attempt < 4 && !inverted; attempt++) {
        uniform_poly(key->s1, n, p.nz1, p.nz2, entropy);
        inverted = invert_polynomial(&st, inv, key->s1);
    }
    if (!inverted)
        return release(-4);
    // In the transform domain division is pointwise, so this is s2/s1. It is then negated on plain
    // coefficients and transformed again, the form in which s_mul_a expects it.
    product_ntt(&st, key->a, t, inv);
    inverse_ntt(&st, key->a, key->a);
    negate_ntt(&st, key->a);
    forward_ntt(&st, key->a, key->a);
    return 0;
}

int bliss_b_public_key_extract(bliss_public_key_t *pub, const bliss_private_key_t *priv)
{
    bliss_param_t p;
    if (!pub || !priv || !bliss_params_init(&p, priv->kind))
        return -3;
    if (!priv->a)
        return -1;
    pub->a = s_alloc(p.n);
    if (!pub->a)
        return -1;
    // The public key gets its own copy, so either key can be deleted first.
    memcpy(pub->a, priv->a, sizeof(int32_t) * p.n);
    pub->kind = priv->kind;
    return 0;
}

int bliss_b_sign(bliss_signature_t *sig, const bliss_private_key_t *key, const uint8_t *message,
                 uint64_t message_len, entropy_t *entropy)
{
    bliss_param_t p;
    ntt_state_t st;
    sampler_t sampler;
    if (!sig || !key || !entropy || !bliss_params_init(&p, key->kind) || !init_ntt_state(&st, key->kind) ||
        !sampler_init(&sampler, p.sigma, p.ell, p.precision, entropy))
        return -3;
    if (!key->s1 || !key->s2 || !key->a || (!message && message_len))
        return -1;
    const uint32_t n = p.n;
    // Bounds are checked before any arithmetic, because the products in the transform and in S*c
    // rely on small coefficients to stay within 32 bits.
    if (!s_in_range(key->a, n, 0, int32_t(p.q) - 1) || !s_in_range(key->s1, n, -2, 2) ||
        !s_in_range(key->s2, n, -5, 5))
        return -1;
    const int32_t q2 = int32_t(p.q2), mod_p = int32_t(p.mod_p);
    const int32_t half_d = 1 << (p.d - 1);
    work w(n);
    int32_t *y1 = w.get(), *y2 = w.get(), *v = w.get(), *u = w.get(), *ud = w.get(), *sc1 = w.get(),
            *sc2 = w.get(), *z1 = w.get(), *z2 = w.get();
    std::vector<uint32_t> c(p.kappa);
    std::vector<uint8_t> hash(2 * size_t(n) + 64);
    if (!y1 || !y2 || !v || !u || !ud || !sc1 || !sc2 || !z1 || !z2)
        return -1;
    sha3_512(hash.data(), message, uint32_t(message_len));

    for (;;) {
        for (uint32_t i = 0; i < n; i++) {
            y1[i] = sampler_gauss(&sampler);
            y2[i] = sampler_gauss(&sampler);
        }
        s_mul_a(&st, v, y1, key->a);
        for (uint32_t i = 0; i < n; i++) {
            // In the parameter table 2 * one_q2 equals q + 1, so v is lifted to the even value mod
            // 2q that is congruent to it mod q: with q = 7681, 4 stays 4 and 5 becomes 7686. The
            // noise y2 is added afterwards.
            u[i] = s_mod(int64_t(2) * p.one_q2 * v[i] + y2[i], q2);
            // Drops d bits with rounding. For kind 0, u = 15361 gives (15361 + 16) >> 5 = 480,
            // which the reduction mod 480 turns into 0.
            ud[i] = s_mod((u[i] + half_d) >> p.d, mod_p);
        }
        if (!generateC(c.data(), p.kappa, ud, n, hash.data(), hash.size()))
            continue;

        // Greedy S*c: each index's sign chosen to keep (sc1, sc2) short.
        memset(sc1, 0, sizeof(int32_t) * n);
        memset(sc2, 0, sizeof(int32_t) * n);
        for (uint32_t ci : c) {
            // s is the inner product of the sum so far with the key rotated by ci. Taking the
            // opposite sign means a step adds at most the key's own squared norm. Positions past n
            // wrap with a minus since x^n = -1: with n = 256 and ci = 250, k = 6 lands on 0
            // negated. The chosen signs are not sent, because the verifier adds q, and q and -q
            // are equal mod 2q.
            int32_t s = 0;
            for (uint32_t k = 0; k < n - ci; k++)
                s += sc1[k + ci] * key->s1[k] + sc2[k + ci] * key->s2[k];
            for (uint32_t k = n - ci; k < n; k++)
                s -= sc1[k + ci - n] * key->s1[k] + sc2[k + ci - n] * key->s2[k];
            const int32_t sg = s > 0 ? -1 : 1;
            for (uint32_t k = 0; k < n - ci; k++) {
                sc1[k + ci] += sg * key->s1[k];
                sc2[k + ci] += sg * key->s2[k];
            }
            for (uint32_t k = n - ci; k < n; k++) {
                sc1[k + ci - n] -= sg * key->s1[k];
                sc2[k + ci - n] -= sg * key->s2[k];
            }
        }
        const int64_t norm = s_norm2(sc1, n) + s_norm2(sc2, n);
        // An S*c at or past the bound has no valid acceptance probability: new attempt.
        if (norm >= int64_t(p.m_bound) || !sampler_ber_exp(&sampler, uint32_t(p.m_bound - norm)))
            continue;

        // The random sign hides which of +S*c and -S*c was added; the cosh test below then
        // corrects the distribution for both cases together.
        const int32_t sg = entropy_random_bit(entropy) ? -1 : 1;
        for (uint32_t i = 0; i < n; i++) {
            z1[i] = y1[i] + sg * sc1[i];
            z2[i] = y2[i] + sg * sc2[i];
        }
        if (!sampler_ber_cosh(&sampler, s_scalar(z1, sc1, n) + s_scalar(z2, sc2, n)))
            continue;

        // Replaces z2 by the difference of two rounded values, so that the verifier can get from u
        // - z2 to the rounded u. For kind 0, u = 100 and z2 = 40 give w = 60, rounded 3 and 2, so
        // 1 is stored. Across the wrap, u = 10 and z2 = 40 give 0 - 479 = -479, folded to 1.
        for (uint32_t i = 0; i < n; i++) {
            const int32_t wi = s_mod(int64_t(u[i]) - z2[i], q2);
            int32_t zz = ((u[i] + half_d) >> p.d) - ((wi + half_d) >> p.d);
            if (zz < -mod_p / 2)
                zz += mod_p;
            else if (zz > mod_p / 2)
                zz -= mod_p;
            z2[i] = zz;
        }
        // The same bounds as in bliss_b_verify, applied to the compressed z2 scaled back by 2^d.
        int64_t z2_inf = s_max_norm(z2, n) << p.d;
        if (s_max_norm(z1, n) > p.b_inf || z2_inf > p.b_inf ||
            s_norm2(z1, n) + (s_norm2(z2, n) << (2 * p.d)) > p.b_l2)
            continue;
        break;
    }
    // All three pointers are set before the test, so the cleanup sees only new arrays or nulls.
    sig->z1 = s_alloc(n);
    sig->z2 = s_alloc(n);
    sig->c = static_cast<uint32_t *>(calloc(p.kappa, sizeof(uint32_t)));
    if (!sig->z1 || !sig->z2 || !sig->c) {
        bliss_signature_delete(sig);
        return -1;
    }
    memcpy(sig->z1, z1, sizeof(int32_t) * n);
    memcpy(sig->z2, z2, sizeof(int32_t) * n);
    memcpy(sig->c, c.data(), sizeof(uint32_t) * p.kappa);
    sig->kind = p.kind;
    return 0;
}

int bliss_b_verify(const bliss_signature_t *sig, const bliss_public_key_t *pub, const uint8_t *message,
                   uint64_t message_len)
{
    bliss_param_t p;
    ntt_state_t st;
    if (!pub || !bliss_params_init(&p, pub->kind) || !init_ntt_state(&st, pub->kind))
        return -3;
    if (!sig || !sig->z1 || !sig->z2 || !sig->c || !pub->a || (!message && message_len))
        return -1;
    const uint32_t n = p.n;
    if (!s_in_range(pub->a, n, 0, int32_t(p.q) - 1))
        return -1;
    // The indices address v below, so this check has to come before their use.
    for (uint32_t i = 0; i < p.kappa; i++)
        if (sig->c[i] >= n)
            return -1;
    // The order matters: once the largest entries are known to be within b_inf, the squared norms
    // cannot overflow.
    if (s_max_norm(sig->z1, n) > p.b_inf || (s_max_norm(sig->z2, n) << p.d) > p.b_inf ||
        s_norm2(sig->z1, n) + (s_norm2(sig->z2, n) << (2 * p.d)) > p.b_l2)
        return -2;

    const int32_t q = int32_t(p.q), q2 = int32_t(p.q2), mod_p = int32_t(p.mod_p);
    std::vector<uint8_t> hash(2 * size_t(n) + 64);
    sha3_512(hash.data(), message, uint32_t(message_len));
    std::vector<int32_t> v(n);
    s_mul_a(&st, v.data(), sig->z1, pub->a);
    for (uint32_t i = 0; i < n; i++)
        v[i] = s_mod(int64_t(2) * p.one_q2 * v[i], q2);
    // one_q2 is odd in every parameter row, so q * one_q2 is q mod 2q, and this adds q at each
    // challenge index.
    for (uint32_t i = 0; i < p.kappa; i++)
        v[sig->c[i]] = s_mod(int64_t(q) * p.one_q2 + v[sig->c[i]], q2);
    // Rounds as the signer did and adds the compressed z2, which gives the signer's rounded u mod
    // p when the signature matches.
    for (uint32_t i = 0; i < n; i++) {
        v[i] = (v[i] + (1 << (p.d - 1))) >> p.d;
        v[i] = s_mod(int64_t(sig->z2[i]) + v[i], mod_p);
    }
    std::vector<uint32_t> c(p.kappa);
    if (!generateC(c.data(), p.kappa, v.data(), n, hash.data(), hash.size()))
        return 1;
    // Compares order as well as content: the indices stand in the order in which generateC found
    // them.
    return memcmp(c.data(), sig->c, sizeof(uint32_t) * p.kappa) == 0 ? 0 : 1;
}

void bliss_b_private_key_delete(bliss_private_key_t *key)
{
    zyr_return_if_fail(key);
    // An unknown kind gives length 0: nothing is wiped, but the arrays are still freed.
    const uint32_t n = key->kind <= BLISS_KIND_MAX ? bliss_b_params[key->kind].n : 0;
    s_wipe_free(key->s1, n);
    s_wipe_free(key->s2, n);
    s_wipe_free(key->a, n);
    free(key);
}

void bliss_b_public_key_delete(bliss_public_key_t *key)
{
    zyr_return_if_fail(key);
    free(key->a);
    free(key);
}

void bliss_signature_delete(bliss_signature_t *sig)
{
    zyr_return_if_fail(sig);
    free(sig->z1);
    free(sig->z2);
    free(sig->c);
    sig->z1 = sig->z2 = nullptr;
    sig->c = nullptr;
}
