// Dilithium (2017 submission) key pairs, signing, verification and packing.
// Working memory is one heap block per call, sized for the largest kind, so a call
// needs little stack; the signing loop itself allocates nothing. Secret working
// values are wiped before that block is freed. Each thread keeps the last public matrix
// it signed with and the last it verified with (see s_matrix_of).
#include "sdk/crypto/sig/dilithium/dilithium.h"
#include "sdk/crypto/sig/fips202/fips202.h"
#include "sdk/core/zyr_log.h"
#include "sdk/core/zyr_sha3.h"
#include "sdk/core/zyr_rand.h"

#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>

namespace zyr_dilithium {

#define LOG_TAG "zyr_crypto_sign_dilithium"

const dilithium_param_set_t dilithium_params[DILITHIUM_KIND_MAX + 1] = {
    {0, 3, 2, 7, 4, 375, 64, 736, 288, 448, 128, 640, 128, 2208, 1472, 896, 2096, 1387},
    {1, 4, 3, 6, 4, 325, 80, 736, 288, 448, 128, 640, 128, 2944, 2208, 1184, 2800, 2044},
    {2, 5, 4, 5, 4, 275, 96, 736, 288, 448, 128, 640, 128, 3680, 2944, 1472, 3504, 2701},
    {3, 6, 5, 3, 3, 175, 120, 736, 288, 448, 96, 640, 128, 4416, 3680, 1760, 3856, 3366},
};

namespace {

typedef dilithium_polyvecl_t s_matrix_t[DILITHIUM_K_MAX];

void s_expand_mat(s_matrix_t mat, const uint8_t rho[DILITHIUM_SEEDBYTES], const dilithium_param_set_t *p)
{
    for (uint32_t i = 0; i < p->k; i++)
        for (uint32_t j = 0; j < p->l; j++)
            dilithium_expand_entry(&mat[i].vec[j], rho, uint8_t(i + (j << 4)));
}

// The matrix of rho, expanded (60 SHAKE128 blocks for kind 1, about a fifth of a signature's
// time) once per thread and rho: a node signs with one key again and again, and a wallet checks
// many signatures of one key. Signing and verification keep one matrix each, so a thread doing
// both does not evict one with the other. The matrix is public (it derives from the public
// key alone), so nothing secret stays behind. Without memory for the cache it is expanded
// into the caller's space as before.
struct s_matrix_cache {
    bool valid = false;
    uint32_t kind = 0;
    uint8_t rho[DILITHIUM_SEEDBYTES] = {};
    s_matrix_t mat;
};

enum s_matrix_user { S_MATRIX_SIGN, S_MATRIX_VERIFY, S_MATRIX_USERS };

const dilithium_polyvecl_t *s_matrix_of(const uint8_t rho[DILITHIUM_SEEDBYTES], const dilithium_param_set_t *p,
                                        s_matrix_user user, s_matrix_t space)
{
    thread_local std::unique_ptr<s_matrix_cache> t_cache[S_MATRIX_USERS];
    std::unique_ptr<s_matrix_cache> &c = t_cache[user];
    if (!c)
        c.reset(new (std::nothrow) s_matrix_cache());
    if (!c) {
        s_expand_mat(space, rho, p);
        return space;
    }
    if (!c->valid || c->kind != p->kind || memcmp(c->rho, rho, DILITHIUM_SEEDBYTES) != 0) {
        c->valid = false;
        s_expand_mat(c->mat, rho, p);
        memcpy(c->rho, rho, DILITHIUM_SEEDBYTES);
        c->kind = p->kind;
        c->valid = true;
    }
    return c->mat;
}

// t = A * v for an L-vector already in the transformed domain.
void s_mat_mul(dilithium_polyveck_t *t, const dilithium_polyvecl_t *mat, const dilithium_polyvecl_t *vhat,
               const dilithium_param_set_t *p)
{
    for (uint32_t i = 0; i < p->k; i++) {
        polyvecl_pointwise_acc_invmontgomery(&t->vec[i], &mat[i], vhat, p);
        poly_reduce(&t->vec[i]);
        poly_invntt_montgomery(&t->vec[i]);
    }
}

template <typename T> T *s_alloc_work()
{
    return static_cast<T *>(calloc(1, sizeof(T)));
}

template <typename T> void s_free_work(T *w)
{
    if (!w)
        return;
    volatile uint8_t *p = reinterpret_cast<volatile uint8_t *>(w);
    for (size_t i = 0; i < sizeof(T); i++)
        p[i] = 0;
    free(w);
}

struct s_keypair_work {
    s_matrix_t mat;
    dilithium_polyvecl_t s1, s1hat;
    dilithium_polyveck_t s2, t, t1, t0;
    uint8_t seedbuf[3 * DILITHIUM_SEEDBYTES];
    uint8_t tr[DILITHIUM_CRHBYTES];
};

// t = A s1 + s2 from rho (w->seedbuf) and w's s1 and s2, split into w->t1 and w->t0, and the
// public key packed into pk from rho and t1, then tr = CRH(pk): key generation's steps after
// the secrets are drawn, and the key pair check's.
void s_derive_public(s_keypair_work *w, uint8_t *pk, const dilithium_param_set_t *p);

struct s_sign_work {
    s_matrix_t mat;
    dilithium_polyvecl_t s1, y, yhat, z;
    dilithium_polyveck_t s2, t0, w, w1, wcs2, wcs20, ct0, tmp, h;
    dilithium_poly_t c, chat;
    uint8_t rho[DILITHIUM_SEEDBYTES];
    uint8_t key_mu[DILITHIUM_SEEDBYTES + DILITHIUM_CRHBYTES]; // key || mu, the masking seed
    uint8_t tr[DILITHIUM_CRHBYTES];
};

struct s_verify_work {
    s_matrix_t mat;
    dilithium_polyvecl_t z;
    dilithium_polyveck_t t1, w1, h, tmp1, tmp2;
    dilithium_poly_t c, cp, chat;
    uint8_t rho[DILITHIUM_SEEDBYTES];
    uint8_t mu[DILITHIUM_CRHBYTES];
};

} // namespace

bool dilithium_params_init(dilithium_param_set_t *params, uint32_t kind)
{
    if (!params)
        return false;
    memset(params, 0, sizeof(*params));
    if (kind > DILITHIUM_KIND_MAX)
        return false;
    *params = dilithium_params[kind];
    return true;
}

// ---- packing ----

void dilithium_pack_pk(uint8_t *out, const uint8_t rho[DILITHIUM_SEEDBYTES], const dilithium_polyveck_t *t1,
                       const dilithium_param_set_t *p)
{
    memcpy(out, rho, DILITHIUM_SEEDBYTES);
    out += DILITHIUM_SEEDBYTES;
    for (uint32_t i = 0; i < p->k; i++)
        polyt1_pack(out + i * p->t1_packed_bytes, &t1->vec[i]);
}

void dilithium_unpack_pk(uint8_t rho[DILITHIUM_SEEDBYTES], dilithium_polyveck_t *t1, const uint8_t *in,
                         const dilithium_param_set_t *p)
{
    memcpy(rho, in, DILITHIUM_SEEDBYTES);
    in += DILITHIUM_SEEDBYTES;
    for (uint32_t i = 0; i < p->k; i++)
        polyt1_unpack(&t1->vec[i], in + i * p->t1_packed_bytes);
}

void dilithium_pack_sk(uint8_t *out, const uint8_t rho[DILITHIUM_SEEDBYTES], const uint8_t key[DILITHIUM_SEEDBYTES],
                       const uint8_t tr[DILITHIUM_CRHBYTES], const dilithium_polyvecl_t *s1,
                       const dilithium_polyveck_t *s2, const dilithium_polyveck_t *t0, const dilithium_param_set_t *p)
{
    memcpy(out, rho, DILITHIUM_SEEDBYTES);
    memcpy(out + DILITHIUM_SEEDBYTES, key, DILITHIUM_SEEDBYTES);
    memcpy(out + 2 * DILITHIUM_SEEDBYTES, tr, DILITHIUM_CRHBYTES);
    out += 2 * DILITHIUM_SEEDBYTES + DILITHIUM_CRHBYTES;
    for (uint32_t i = 0; i < p->l; i++)
        polyeta_pack(out + i * p->eta_packed_bytes, &s1->vec[i], p);
    out += p->l * p->eta_packed_bytes;
    for (uint32_t i = 0; i < p->k; i++)
        polyeta_pack(out + i * p->eta_packed_bytes, &s2->vec[i], p);
    out += p->k * p->eta_packed_bytes;
    for (uint32_t i = 0; i < p->k; i++)
        polyt0_pack(out + i * p->t0_packed_bytes, &t0->vec[i]);
}

void dilithium_unpack_sk(uint8_t rho[DILITHIUM_SEEDBYTES], uint8_t key[DILITHIUM_SEEDBYTES],
                         uint8_t tr[DILITHIUM_CRHBYTES], dilithium_polyvecl_t *s1, dilithium_polyveck_t *s2,
                         dilithium_polyveck_t *t0, const uint8_t *in, const dilithium_param_set_t *p)
{
    memcpy(rho, in, DILITHIUM_SEEDBYTES);
    memcpy(key, in + DILITHIUM_SEEDBYTES, DILITHIUM_SEEDBYTES);
    memcpy(tr, in + 2 * DILITHIUM_SEEDBYTES, DILITHIUM_CRHBYTES);
    in += 2 * DILITHIUM_SEEDBYTES + DILITHIUM_CRHBYTES;
    for (uint32_t i = 0; i < p->l; i++)
        polyeta_unpack(&s1->vec[i], in + i * p->eta_packed_bytes, p);
    in += p->l * p->eta_packed_bytes;
    for (uint32_t i = 0; i < p->k; i++)
        polyeta_unpack(&s2->vec[i], in + i * p->eta_packed_bytes, p);
    in += p->k * p->eta_packed_bytes;
    for (uint32_t i = 0; i < p->k; i++)
        polyt0_unpack(&t0->vec[i], in + i * p->t0_packed_bytes);
}

void dilithium_pack_sig(uint8_t *out, const dilithium_polyvecl_t *z, const dilithium_polyveck_t *h,
                        const dilithium_poly_t *c, const dilithium_param_set_t *p)
{
    for (uint32_t i = 0; i < p->l; i++)
        polyz_pack(out + i * p->z_packed_bytes, &z->vec[i]);
    out += p->l * p->z_packed_bytes;

    // Hint positions, then the running counts; unused position bytes are zero.
    unsigned int k = 0;
    for (uint32_t i = 0; i < p->k; i++) {
        for (unsigned int j = 0; j < DILITHIUM_N; j++)
            if (h->vec[i].coeffs[j] != 0)
                out[k++] = uint8_t(j);
        out[p->omega + i] = uint8_t(k);
    }
    while (k < p->omega)
        out[k++] = 0;
    out += p->omega + p->k;

    // Challenge: nonzero-position bitmap and one sign bit per nonzero coefficient.
    uint64_t signs = 0, mask = 1;
    for (unsigned int i = 0; i < DILITHIUM_N / 8; i++) {
        out[i] = 0;
        for (unsigned int j = 0; j < 8; j++) {
            if (c->coeffs[8 * i + j] != 0) {
                out[i] |= uint8_t(1u << j);
                if (c->coeffs[8 * i + j] == DILITHIUM_Q - 1)
                    signs |= mask;
                mask <<= 1;
            }
        }
    }
    out += DILITHIUM_N / 8;
    for (unsigned int i = 0; i < 8; i++)
        out[i] = uint8_t(signs >> (8 * i));
}

int dilithium_unpack_sig(dilithium_polyvecl_t *z, dilithium_polyveck_t *h, dilithium_poly_t *c, const uint8_t *in,
                         const dilithium_param_set_t *p)
{
    for (uint32_t i = 0; i < p->l; i++)
        polyz_unpack(&z->vec[i], in + i * p->z_packed_bytes);
    in += p->l * p->z_packed_bytes;

    unsigned int k = 0;
    for (uint32_t i = 0; i < p->k; i++) {
        memset(h->vec[i].coeffs, 0, sizeof(h->vec[i].coeffs));
        unsigned int end = in[p->omega + i];
        if (end < k || end > p->omega)
            return 1;
        for (unsigned int j = k; j < end; j++) {
            // Strictly ascending within one polynomial: one encoding per signature.
            if (j > k && in[j] <= in[j - 1])
                return 1;
            h->vec[i].coeffs[in[j]] = 1;
        }
        k = end;
    }
    for (unsigned int j = k; j < p->omega; j++)
        if (in[j])
            return 1;
    in += p->omega + p->k;

    memset(c->coeffs, 0, sizeof(c->coeffs));
    uint64_t signs = 0;
    for (unsigned int i = 0; i < 8; i++)
        signs |= uint64_t(in[DILITHIUM_N / 8 + i]) << (8 * i);
    if (signs >> 60)
        return 1;
    uint64_t mask = 1;
    for (unsigned int i = 0; i < DILITHIUM_N / 8; i++) {
        for (unsigned int j = 0; j < 8; j++) {
            if ((in[i] >> j) & 1) {
                c->coeffs[8 * i + j] = (signs & mask) ? DILITHIUM_Q - 1 : 1;
                mask <<= 1;
            }
        }
    }
    return 0;
}

void challenge(dilithium_poly_t *c, const uint8_t mu[DILITHIUM_CRHBYTES], const dilithium_polyveck_t *w1,
               const dilithium_param_set_t *p)
{
    uint8_t inbuf[DILITHIUM_CRHBYTES + DILITHIUM_K_MAX * DILITHIUM_POLW1_PACKED];
    uint8_t outbuf[SHAKE256_RATE];
    uint64_t state[25] = {0};

    memcpy(inbuf, mu, DILITHIUM_CRHBYTES);
    for (uint32_t i = 0; i < p->k; i++)
        polyw1_pack(inbuf + DILITHIUM_CRHBYTES + i * DILITHIUM_POLW1_PACKED, &w1->vec[i]);
    shake256_absorb(state, inbuf, DILITHIUM_CRHBYTES + p->k * DILITHIUM_POLW1_PACKED);
    shake256_squeezeblocks(outbuf, 1, state);

    uint64_t signs = 0;
    for (unsigned int i = 0; i < 8; i++)
        signs |= uint64_t(outbuf[i]) << (8 * i);
    unsigned int pos = 8;
    uint64_t mask = 1;
    memset(c->coeffs, 0, sizeof(c->coeffs));
    for (unsigned int i = 196; i < DILITHIUM_N; i++) {
        unsigned int b;
        do {
            if (pos >= SHAKE256_RATE) {
                shake256_squeezeblocks(outbuf, 1, state);
                pos = 0;
            }
            b = outbuf[pos++];
        } while (b > i);
        c->coeffs[i] = c->coeffs[b];
        c->coeffs[b] = (signs & mask) ? DILITHIUM_Q - 1 : 1;
        mask <<= 1;
    }
}

// ---- key pair ----

namespace {
void s_derive_public(s_keypair_work *w, uint8_t *pk, const dilithium_param_set_t *p)
{
    const uint8_t *rho = w->seedbuf;
    s_expand_mat(w->mat, rho, p);
    w->s1hat = w->s1;
    polyvecl_ntt(&w->s1hat, p);
    s_mat_mul(&w->t, w->mat, &w->s1hat, p);
    polyveck_add(&w->t, &w->t, &w->s2, p);
    polyveck_freeze(&w->t, p);
    polyveck_power2round(&w->t1, &w->t0, &w->t, p);
    dilithium_pack_pk(pk, rho, &w->t1, p);
    shake256(w->tr, DILITHIUM_CRHBYTES, pk, p->public_key_bytes);
}
}  // namespace

int dilithium_crypto_sign_keypair(dilithium_pubkey_t *public_key, dilithium_privkey_t *private_key, uint32_t kind,
                                  const void *seed, uint64_t seed_len)
{
    if (!public_key || !private_key || kind > DILITHIUM_KIND_MAX)
        return -1;
    const dilithium_param_set_t *p = &dilithium_params[kind];

    public_key->kind = private_key->kind = kind;
    public_key->data = static_cast<uint8_t *>(calloc(1, p->public_key_bytes));
    private_key->data = static_cast<uint8_t *>(calloc(1, p->secret_key_bytes));
    s_keypair_work *w = s_alloc_work<s_keypair_work>();
    auto fail = [&]() {
        free(public_key->data);
        if (private_key->data)
            memset(private_key->data, 0, p->secret_key_bytes);
        free(private_key->data);
        public_key->data = nullptr;
        private_key->data = nullptr;
        s_free_work(w);
        return -1;
    };
    if (!public_key->data || !private_key->data || !w)
        return fail();

    uint8_t key_seed[DILITHIUM_SEEDBYTES];
    if (seed && seed_len) {
        SHA3_256(key_seed, static_cast<const uint8_t *>(seed), size_t(seed_len));
    } else if (randombytes(key_seed, sizeof(key_seed)) != 0) {
        return fail();
    }
    shake256(w->seedbuf, sizeof(w->seedbuf), key_seed, sizeof(key_seed));
    memset(key_seed, 0, sizeof(key_seed));
    const uint8_t *rho = w->seedbuf;
    const uint8_t *rhoprime = w->seedbuf + DILITHIUM_SEEDBYTES;
    const uint8_t *key = w->seedbuf + 2 * DILITHIUM_SEEDBYTES;

    uint8_t nonce = 0;
    for (uint32_t j = 0; j < p->l; j++)
        poly_uniform_eta(&w->s1.vec[j], rhoprime, nonce++, p);
    for (uint32_t i = 0; i < p->k; i++)
        poly_uniform_eta(&w->s2.vec[i], rhoprime, nonce++, p);
    s_derive_public(w, public_key->data, p);
    dilithium_pack_sk(private_key->data, rho, key, w->tr, &w->s1, &w->s2, &w->t0, p);
    s_free_work(w);
    return 0;
}

int dilithium_crypto_keypair_check(const dilithium_pubkey_t *public_key, const dilithium_privkey_t *private_key)
{
    if (!public_key || !private_key || !public_key->data || !private_key->data ||
        private_key->kind > DILITHIUM_KIND_MAX || public_key->kind != private_key->kind)
        return -1;
    const dilithium_param_set_t *p = &dilithium_params[private_key->kind];
    s_keypair_work *w = s_alloc_work<s_keypair_work>();
    uint8_t *pk = static_cast<uint8_t *>(calloc(1, p->public_key_bytes));
    uint8_t *sk = static_cast<uint8_t *>(calloc(1, p->secret_key_bytes));
    int rc = -1;
    if (w && pk && sk) {
        uint8_t *rho = w->seedbuf, *key = w->seedbuf + DILITHIUM_SEEDBYTES;
        dilithium_polyveck_t t0_stored;
        dilithium_unpack_sk(rho, key, w->tr, &w->s1, &w->s2, &t0_stored, private_key->data, p);
        // The public half again, as key generation makes it.
        s_derive_public(w, pk, p);
        dilithium_pack_sk(sk, rho, key, w->tr, &w->s1, &w->s2, &w->t0, p);
        // Byte for byte: the public key, and the private key rebuilt from its own s1, s2 and
        // seeds (which covers tr, t0 and any coefficient outside its packed range).
        rc = memcmp(pk, public_key->data, p->public_key_bytes) == 0 &&
                     memcmp(sk, private_key->data, p->secret_key_bytes) == 0
                 ? 0
                 : -1;
        memset(&t0_stored, 0, sizeof(t0_stored));
    }
    if (sk) {
        volatile uint8_t *v = sk;
        for (uint32_t i = 0; i < p->secret_key_bytes; i++)
            v[i] = 0;
    }
    free(sk);
    free(pk);
    s_free_work(w);
    return rc;
}

// ---- signing ----

int dilithium_crypto_sign(dilithium_sig_t *signature, const uint8_t *message, uint64_t message_len,
                          const dilithium_privkey_t *private_key)
{
    if (!signature || !private_key || !private_key->data || (message_len && !message))
        return -1;
    if (private_key->kind > DILITHIUM_KIND_MAX)
        return 1;
    const dilithium_param_set_t *p = &dilithium_params[private_key->kind];

    s_sign_work *w = s_alloc_work<s_sign_work>();
    signature->sig_len = p->signature_bytes + message_len;
    signature->sig_data = static_cast<uint8_t *>(calloc(1, size_t(signature->sig_len)));
    if (!w || !signature->sig_data) {
        free(signature->sig_data);
        signature->sig_data = nullptr;
        signature->sig_len = 0;
        s_free_work(w);
        return -1;
    }
    if (message_len)
        memcpy(signature->sig_data + p->signature_bytes, message, size_t(message_len));

    uint8_t *key = w->key_mu;
    uint8_t *mu = w->key_mu + DILITHIUM_SEEDBYTES;
    dilithium_unpack_sk(w->rho, key, w->tr, &w->s1, &w->s2, &w->t0, private_key->data, p);

    // mu = SHAKE256(tr || message), absorbed without copying the message.
    {
        uint8_t *buf = signature->sig_data + p->signature_bytes - DILITHIUM_CRHBYTES;
        // The packed signature area is written only at the end, so it can hold tr for now.
        memcpy(buf, w->tr, DILITHIUM_CRHBYTES);
        shake256(mu, DILITHIUM_CRHBYTES, buf, DILITHIUM_CRHBYTES + message_len);
        memset(buf, 0, DILITHIUM_CRHBYTES);
    }

    const dilithium_polyvecl_t *mat = s_matrix_of(w->rho, p, S_MATRIX_SIGN, w->mat);
    polyvecl_ntt(&w->s1, p);
    polyveck_ntt(&w->s2, p);
    polyveck_ntt(&w->t0, p);

    uint16_t nonce = 0;
    for (;;) {
        for (uint32_t i = 0; i < p->l; i++)
            poly_uniform_gamma1m1(&w->y.vec[i], w->key_mu, nonce++);

        w->yhat = w->y;
        polyvecl_ntt(&w->yhat, p);
        s_mat_mul(&w->w, mat, &w->yhat, p);
        polyveck_csubq(&w->w, p);
        polyveck_decompose(&w->w1, &w->tmp, &w->w, p);
        challenge(&w->c, mu, &w->w1, p);

        w->chat = w->c;
        dilithium_poly_ntt(&w->chat);
        for (uint32_t i = 0; i < p->l; i++) {
            poly_pointwise_invmontgomery(&w->z.vec[i], &w->chat, &w->s1.vec[i]);
            poly_invntt_montgomery(&w->z.vec[i]);
        }
        polyvecl_add(&w->z, &w->z, &w->y, p);
        polyvecl_freeze(&w->z, p);
        if (polyvecl_chknorm(&w->z, DILITHIUM_GAMMA1 - p->beta, p))
            continue;

        for (uint32_t i = 0; i < p->k; i++) {
            poly_pointwise_invmontgomery(&w->wcs2.vec[i], &w->chat, &w->s2.vec[i]);
            poly_invntt_montgomery(&w->wcs2.vec[i]);
        }
        polyveck_sub(&w->wcs2, &w->w, &w->wcs2, p);
        polyveck_freeze(&w->wcs2, p);
        polyveck_decompose(&w->tmp, &w->wcs20, &w->wcs2, p);
        polyveck_csubq(&w->wcs20, p);
        if (polyveck_chknorm(&w->wcs20, DILITHIUM_GAMMA2 - p->beta, p))
            continue;
        bool same = true;
        for (uint32_t i = 0; i < p->k && same; i++)
            same = memcmp(w->tmp.vec[i].coeffs, w->w1.vec[i].coeffs, sizeof(w->tmp.vec[i].coeffs)) == 0;
        if (!same)
            continue;

        for (uint32_t i = 0; i < p->k; i++) {
            poly_pointwise_invmontgomery(&w->ct0.vec[i], &w->chat, &w->t0.vec[i]);
            poly_invntt_montgomery(&w->ct0.vec[i]);
        }
        polyveck_csubq(&w->ct0, p);
        if (polyveck_chknorm(&w->ct0, DILITHIUM_GAMMA2, p))
            continue;

        polyveck_add(&w->tmp, &w->wcs2, &w->ct0, p);
        polyveck_csubq(&w->tmp, p);
        if (polyveck_make_hint(&w->h, &w->wcs2, &w->tmp, p) > p->omega)
            continue;

        dilithium_pack_sig(signature->sig_data, &w->z, &w->h, &w->c, p);
        signature->kind = private_key->kind;
        s_free_work(w);
        return 0;
    }
}

// ---- verification ----

int dilithium_crypto_sign_open(const uint8_t *message, uint64_t message_len, const dilithium_sig_t *signature,
                               const dilithium_pubkey_t *public_key)
{
    if (!signature || !public_key)
        return -7;
    if (signature->kind != public_key->kind)
        return -1;
    if (signature->kind > DILITHIUM_KIND_MAX)
        return -2;
    const dilithium_param_set_t *p = &dilithium_params[signature->kind];
    if (signature->sig_len < p->signature_bytes)
        return -3;
    if (signature->sig_len - p->signature_bytes != message_len)
        return -4;
    if (!public_key->data || !signature->sig_data || (message_len && !message))
        return -7;
    // The signed message carries a copy of the message after the packed signature. It
    // must be the message itself: otherwise one signature would have many byte forms,
    // and records that are hashed together with their signatures (transactions) could
    // be changed without breaking them.
    if (message_len && memcmp(signature->sig_data + p->signature_bytes, message, size_t(message_len)) != 0)
        return -7;

    s_verify_work *w = s_alloc_work<s_verify_work>();
    if (!w)
        return -7;
    int ret = 0;
    dilithium_unpack_pk(w->rho, &w->t1, public_key->data, p);
    if (dilithium_unpack_sig(&w->z, &w->h, &w->c, signature->sig_data, p) != 0) {
        ret = -5;
    } else if (polyvecl_chknorm(&w->z, DILITHIUM_GAMMA1 - p->beta, p)) {
        ret = -6;
    } else {
        uint8_t *buf = static_cast<uint8_t *>(malloc(size_t(DILITHIUM_CRHBYTES + message_len)));
        if (!buf) {
            ret = -8;
        } else {
            shake256(buf, DILITHIUM_CRHBYTES, public_key->data, p->public_key_bytes);
            if (message_len)
                memcpy(buf + DILITHIUM_CRHBYTES, message, size_t(message_len));
            shake256(w->mu, DILITHIUM_CRHBYTES, buf, DILITHIUM_CRHBYTES + message_len);
            free(buf);

            const dilithium_polyvecl_t *mat = s_matrix_of(w->rho, p, S_MATRIX_VERIFY, w->mat);
            polyvecl_ntt(&w->z, p);
            for (uint32_t i = 0; i < p->k; i++)
                polyvecl_pointwise_acc_invmontgomery(&w->tmp1.vec[i], &mat[i], &w->z, p);

            w->chat = w->c;
            dilithium_poly_ntt(&w->chat);
            polyveck_shiftl(&w->t1, DILITHIUM_D, p);
            polyveck_ntt(&w->t1, p);
            for (uint32_t i = 0; i < p->k; i++)
                poly_pointwise_invmontgomery(&w->tmp2.vec[i], &w->chat, &w->t1.vec[i]);

            polyveck_sub(&w->tmp1, &w->tmp1, &w->tmp2, p);
            polyveck_reduce(&w->tmp1, p);
            polyveck_invntt_montgomery(&w->tmp1, p);
            polyveck_csubq(&w->tmp1, p);
            polyveck_use_hint(&w->w1, &w->tmp1, &w->h, p);
            challenge(&w->cp, w->mu, &w->w1, p);
            ret = memcmp(w->c.coeffs, w->cp.coeffs, sizeof(w->c.coeffs)) == 0 ? 0 : -7;
        }
    }
    s_free_work(w);
    return ret;
}

// ---- deletes ----

void dilithium_private_and_public_keys_delete(dilithium_privkey_t *private_key, dilithium_pubkey_t *public_key)
{
    if (private_key) {
        if (private_key->data && private_key->kind <= DILITHIUM_KIND_MAX)
            memset(private_key->data, 0, dilithium_params[private_key->kind].secret_key_bytes);
        free(private_key->data);
        free(private_key);
    }
    if (public_key) {
        free(public_key->data);
        free(public_key);
    }
}

void dilithium_private_key_delete(dilithium_privkey_t *private_key)
{
    if (!private_key) {
        zyr_log_sanity();
        return;
    }
    dilithium_private_and_public_keys_delete(private_key, nullptr);
}

void dilithium_public_key_delete(dilithium_pubkey_t *public_key)
{
    if (!public_key) {
        zyr_log_sanity();
        return;
    }
    dilithium_private_and_public_keys_delete(nullptr, public_key);
}

void dilithium_signature_delete(dilithium_sig_t *signature)
{
    if (!signature) {
        zyr_log_sanity();
        return;
    }
    free(signature->sig_data);
    signature->sig_data = nullptr;
}

}  // namespace zyr_dilithium
