// Dilithium (2017 submission) key pairs, signing, verification and packing.
// Working memory is one heap block per call, sized for the largest kind, so a call
// needs little stack; the signing loop itself allocates nothing. Secret working
// values are wiped before that block is freed. Each thread keeps the last key it signed with,
// unpacked and transformed, and the last public key it verified with (see s_sign_key_of and
// s_verify_key_of).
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

constexpr dilithium_param_set_t dilithium_params[DILITHIUM_KIND_MAX + 1] = {
    {0, 3, 2, 7, 4, 375, 64, 736, 288, 448, 128, 640, 128, 2208, 1472, 896, 2096, 1387},
    {1, 4, 3, 6, 4, 325, 80, 736, 288, 448, 128, 640, 128, 2944, 2208, 1184, 2800, 2044},
    {2, 5, 4, 5, 4, 275, 96, 736, 288, 448, 128, 640, 128, 3680, 2944, 1472, 3504, 2701},
    {3, 6, 5, 3, 3, 175, 120, 736, 288, 448, 96, 640, 128, 4416, 3680, 1760, 3856, 3366},
};

namespace {

typedef dilithium_polyvecl_t s_matrix_t[DILITHIUM_K_MAX];

constexpr uint32_t s_max_of(uint32_t dilithium_param_set_t::*field)
{
    uint32_t m = 0;
    for (const dilithium_param_set_t &p : dilithium_params)
        m = p.*field > m ? p.*field : m;
    return m;
}

// Wipes n bytes in a way the compiler keeps even when nothing reads them afterwards.
void s_wipe(void *p, size_t n)
{
    explicit_bzero(p, n);
}

// The k x l entries of the matrix, four SHAKE128 streams at a time where that is cheaper.
void s_expand_mat(s_matrix_t mat, const uint8_t rho[DILITHIUM_SEEDBYTES], const dilithium_param_set_t *p)
{
    if (dilithium_sampler_width() < 4) {
        for (uint32_t i = 0; i < p->k; i++)
            for (uint32_t j = 0; j < p->l; j++)
                dilithium_expand_entry(&mat[i].vec[j], rho, uint8_t(i + (j << 4)));
        return;
    }
    dilithium_poly_t spare[4];
    dilithium_poly_t *out[4];
    uint8_t index[4];
    unsigned n = 0;
    const uint32_t entries = p->k * p->l;
    for (uint32_t e = 0; e < entries; e++) {
        const uint32_t i = e / p->l, j = e % p->l;
        out[n] = &mat[i].vec[j];
        index[n++] = uint8_t(i + (j << 4));
        if (n == 4 || e + 1 == entries) {
            for (unsigned r = n; r < 4; r++) {
                out[r] = &spare[r];
                index[r] = index[0];
            }
            dilithium_expand_entries_x4(out, rho, index);
            n = 0;
        }
    }
}

// The secret polynomials from nonce 0 on: s1 (l of them), then s2 (k), four at a time where
// that is cheaper.
void s_sample_secrets(dilithium_polyvecl_t *s1, dilithium_polyveck_t *s2, const uint8_t rhoprime[DILITHIUM_SEEDBYTES],
                      const dilithium_param_set_t *p)
{
    const uint32_t total = p->l + p->k;
    auto target = [&](uint32_t n) { return n < p->l ? &s1->vec[n] : &s2->vec[n - p->l]; };
    if (dilithium_sampler_width() < 4) {
        for (uint32_t n = 0; n < total; n++)
            poly_uniform_eta(target(n), rhoprime, uint8_t(n), p);
        return;
    }
    dilithium_poly_t spare[4];
    for (uint32_t n = 0; n < total; n += 4) {
        dilithium_poly_t *out[4];
        uint8_t nonce[4];
        for (unsigned r = 0; r < 4; r++) {
            out[r] = n + r < total ? target(n + r) : &spare[r];
            nonce[r] = uint8_t(n + r);
        }
        poly_uniform_eta_x4(out, rhoprime, nonce, p);
    }
    s_wipe(spare, sizeof(spare));
}

// The last key a thread signed with, as signing uses it: seeds and tr, s1, s2 and t0 in the
// transformed domain, and the matrix of rho (60 SHAKE128 blocks and eleven transforms for kind
// 1, about a fifth of a signature). A node signs with one key again and again. The key is
// recognised by its bytes (a copy is kept for the comparison), so a caller's key that was
// freed and another one allocated at the same place is never taken for it. It is secret: it
// lives only in this thread's memory, is never written anywhere, and is wiped when the thread
// ends, when another key replaces it, and when that key is deleted on this thread
// (dilithium_private_key_delete); dilithium_forget_thread_keys wipes it on demand.
struct s_sign_key {
    bool valid = false;
    uint32_t kind = 0;
    uint8_t sk[s_max_of(&dilithium_param_set_t::secret_key_bytes)];
    uint8_t rho[DILITHIUM_SEEDBYTES];
    uint8_t key[DILITHIUM_SEEDBYTES];
    uint8_t tr[DILITHIUM_CRHBYTES];
    dilithium_polyvecl_t s1hat;
    dilithium_polyveck_t s2hat, t0hat;
    s_matrix_t mat;
    ~s_sign_key() { s_wipe(this, sizeof(*this)); }
};

// The last public key a thread checked a signature of: tr, t1 * 2^D transformed, and the
// matrix of rho. A wallet checks many signatures of one key. All of it derives from the public
// key, so nothing secret stays behind.
struct s_verify_key {
    bool valid = false;
    uint32_t kind = 0;
    uint8_t pk[s_max_of(&dilithium_param_set_t::public_key_bytes)];
    uint8_t tr[DILITHIUM_CRHBYTES];
    dilithium_polyveck_t t1hat;
    s_matrix_t mat;
};

// Plain pointers, which stay readable for the whole life of the thread: on the main thread the
// static objects are destroyed after its thread-local ones, and a key deleted then (a static
// key holder) still looks here. The owner below frees the entries when the thread ends (the
// signing entry wipes itself) and leaves the pointers empty.
thread_local s_sign_key *t_sign_key = nullptr;
thread_local s_verify_key *t_verify_key = nullptr;

struct s_thread_keys_owner {
    ~s_thread_keys_owner()
    {
        delete t_sign_key;
        t_sign_key = nullptr;
        delete t_verify_key;
        t_verify_key = nullptr;
    }
};
thread_local s_thread_keys_owner t_keys_owner;

// The thread's entry, or without memory for it a one-off entry in spare (freed by the caller);
// nullptr when that fails too.
template <typename C> C *s_entry(C *&cache, std::unique_ptr<C> &spare)
{
    if (!cache) {
        (void)&t_keys_owner; // made on the thread's first entry, to free the entries at its end
        cache = new (std::nothrow) C();
    }
    if (cache)
        return cache;
    spare.reset(new (std::nothrow) C());
    return spare.get();
}

// The entry for sk, filled anew if it holds another key.
s_sign_key *s_sign_key_of(const uint8_t *sk, const dilithium_param_set_t *p, std::unique_ptr<s_sign_key> &spare)
{
    s_sign_key *c = s_entry(t_sign_key, spare);
    if (!c)
        return nullptr;
    if (c->valid && c->kind == p->kind && memcmp(c->sk, sk, p->secret_key_bytes) == 0)
        return c;
    c->valid = false;
    dilithium_unpack_sk(c->rho, c->key, c->tr, &c->s1hat, &c->s2hat, &c->t0hat, sk, p);
    polyvecl_ntt(&c->s1hat, p);
    polyveck_ntt(&c->s2hat, p);
    polyveck_ntt(&c->t0hat, p);
    s_expand_mat(c->mat, c->rho, p);
    memcpy(c->sk, sk, p->secret_key_bytes);
    c->kind = p->kind;
    c->valid = true;
    return c;
}

s_verify_key *s_verify_key_of(const uint8_t *pk, const dilithium_param_set_t *p, std::unique_ptr<s_verify_key> &spare)
{
    s_verify_key *c = s_entry(t_verify_key, spare);
    if (!c)
        return nullptr;
    if (c->valid && c->kind == p->kind && memcmp(c->pk, pk, p->public_key_bytes) == 0)
        return c;
    c->valid = false;
    uint8_t rho[DILITHIUM_SEEDBYTES];
    dilithium_unpack_pk(rho, &c->t1hat, pk, p);
    polyveck_shiftl(&c->t1hat, DILITHIUM_D, p);
    polyveck_ntt(&c->t1hat, p);
    shake256(c->tr, DILITHIUM_CRHBYTES, pk, p->public_key_bytes);
    s_expand_mat(c->mat, rho, p);
    memcpy(c->pk, pk, p->public_key_bytes);
    c->kind = p->kind;
    c->valid = true;
    return c;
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

// Signing writes every value of its block before reading it, so its block needs no zeroing.
template <typename T> T *s_alloc_work_unzeroed()
{
    return static_cast<T *>(malloc(sizeof(T)));
}

template <typename T> void s_free_work(T *w)
{
    if (!w)
        return;
    s_wipe(w, sizeof(T));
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
    dilithium_polyvecl_t y, yhat, z;
    dilithium_polyveck_t w, w1, wcs2, wcs20, ct0, tmp, h;
    dilithium_poly_t c, chat;
    dilithium_poly_t ynext[4]; // masking polynomials sampled ahead, four streams at a time
    uint8_t key_mu[DILITHIUM_SEEDBYTES + DILITHIUM_CRHBYTES]; // key || mu, the masking seed
};

struct s_verify_work {
    dilithium_polyvecl_t z;
    dilithium_polyveck_t w1, h, tmp1, tmp2;
    dilithium_poly_t c, cp, chat;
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

    s_sample_secrets(&w->s1, &w->s2, rhoprime, p);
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

    s_sign_work *w = s_alloc_work_unzeroed<s_sign_work>();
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

    std::unique_ptr<s_sign_key> spare;
    const s_sign_key *sk = s_sign_key_of(private_key->data, p, spare);
    if (!sk) {
        free(signature->sig_data);
        signature->sig_data = nullptr;
        signature->sig_len = 0;
        s_free_work(w);
        return -1;
    }
    uint8_t *mu = w->key_mu + DILITHIUM_SEEDBYTES;
    memcpy(w->key_mu, sk->key, DILITHIUM_SEEDBYTES);

    // mu = SHAKE256(tr || message), absorbed without copying the message.
    {
        uint8_t *buf = signature->sig_data + p->signature_bytes - DILITHIUM_CRHBYTES;
        // The packed signature area is written only at the end, so it can hold tr for now.
        memcpy(buf, sk->tr, DILITHIUM_CRHBYTES);
        shake256(mu, DILITHIUM_CRHBYTES, buf, DILITHIUM_CRHBYTES + message_len);
        memset(buf, 0, DILITHIUM_CRHBYTES);
    }

    const dilithium_polyvecl_t *mat = sk->mat;
    // The masking polynomials take nonces 0, 1, 2, ... in turn; four streams at a time they are
    // sampled ahead into w->ynext and taken from there in the same order.
    const bool ahead = dilithium_sampler_width() == 4;
    dilithium_poly_t *const ynext[4] = {&w->ynext[0], &w->ynext[1], &w->ynext[2], &w->ynext[3]};
    unsigned int ynext_used = 4;
    uint16_t nonce = 0;
    for (;;) {
        for (uint32_t i = 0; i < p->l; i++) {
            if (!ahead) {
                poly_uniform_gamma1m1(&w->y.vec[i], w->key_mu, nonce++);
                continue;
            }
            if (ynext_used == 4) {
                poly_uniform_gamma1m1_x4(ynext, w->key_mu, nonce);
                nonce = uint16_t(nonce + 4);
                ynext_used = 0;
            }
            w->y.vec[i] = w->ynext[ynext_used++];
        }

        w->yhat = w->y;
        polyvecl_ntt(&w->yhat, p);
        s_mat_mul(&w->w, mat, &w->yhat, p);
        polyveck_csubq(&w->w, p);
        polyveck_decompose(&w->w1, &w->tmp, &w->w, p);
        challenge(&w->c, mu, &w->w1, p);

        w->chat = w->c;
        dilithium_poly_ntt(&w->chat);
        for (uint32_t i = 0; i < p->l; i++) {
            poly_pointwise_invmontgomery(&w->z.vec[i], &w->chat, &sk->s1hat.vec[i]);
            poly_invntt_montgomery(&w->z.vec[i]);
        }
        polyvecl_add(&w->z, &w->z, &w->y, p);
        polyvecl_freeze(&w->z, p);
        if (polyvecl_chknorm(&w->z, DILITHIUM_GAMMA1 - p->beta, p))
            continue;

        for (uint32_t i = 0; i < p->k; i++) {
            poly_pointwise_invmontgomery(&w->wcs2.vec[i], &w->chat, &sk->s2hat.vec[i]);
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
            poly_pointwise_invmontgomery(&w->ct0.vec[i], &w->chat, &sk->t0hat.vec[i]);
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
    if (dilithium_unpack_sig(&w->z, &w->h, &w->c, signature->sig_data, p) != 0) {
        ret = -5;
    } else if (polyvecl_chknorm(&w->z, DILITHIUM_GAMMA1 - p->beta, p)) {
        ret = -6;
    } else {
        std::unique_ptr<s_verify_key> spare;
        const s_verify_key *vk = s_verify_key_of(public_key->data, p, spare);
        uint8_t *buf = static_cast<uint8_t *>(malloc(size_t(DILITHIUM_CRHBYTES + message_len)));
        if (!buf || !vk) {
            free(buf);
            ret = !vk ? -7 : -8;
        } else {
            memcpy(buf, vk->tr, DILITHIUM_CRHBYTES);
            if (message_len)
                memcpy(buf + DILITHIUM_CRHBYTES, message, size_t(message_len));
            shake256(w->mu, DILITHIUM_CRHBYTES, buf, DILITHIUM_CRHBYTES + message_len);
            free(buf);

            const dilithium_polyvecl_t *mat = vk->mat;
            polyvecl_ntt(&w->z, p);
            for (uint32_t i = 0; i < p->k; i++)
                polyvecl_pointwise_acc_invmontgomery(&w->tmp1.vec[i], &mat[i], &w->z, p);

            w->chat = w->c;
            dilithium_poly_ntt(&w->chat);
            for (uint32_t i = 0; i < p->k; i++)
                poly_pointwise_invmontgomery(&w->tmp2.vec[i], &w->chat, &vk->t1hat.vec[i]);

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

void dilithium_forget_thread_keys()
{
    if (t_sign_key)
        s_wipe(t_sign_key, sizeof(s_sign_key));
    if (t_verify_key)
        t_verify_key->valid = false;
}

void dilithium_private_and_public_keys_delete(dilithium_privkey_t *private_key, dilithium_pubkey_t *public_key)
{
    if (private_key) {
        if (private_key->data && private_key->kind <= DILITHIUM_KIND_MAX) {
            const dilithium_param_set_t *p = &dilithium_params[private_key->kind];
            // This thread's signing cache holds the key unpacked: it goes with the key.
            s_sign_key *c = t_sign_key;
            if (c && c->valid && c->kind == p->kind && memcmp(c->sk, private_key->data, p->secret_key_bytes) == 0)
                s_wipe(c, sizeof(*c));
            memset(private_key->data, 0, p->secret_key_bytes);
        }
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
