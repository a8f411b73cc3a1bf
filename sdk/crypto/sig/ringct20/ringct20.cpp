// RingCT 2.0 records: key pairs, ring signing with a list of other members'
// public keys, verification against one member or a list, and the signature
// byte layout (see ringct20.h). Outside bytes are checked against the layout
// before anything is unpacked.
#include "sdk/crypto/sig/ringct20/ringct20.h"
#include "sdk/core/zyr_common.h"
#include "sdk/core/zyr_log.h"
#include "sdk/core/zyr_rand.h"

#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

// Turns the ring signature arithmetic of the LRCT functions into calls on byte records. A call
// first builds the parameter set for its kind, then unpacks bytes into polynomials, runs the
// arithmetic and, when signing or making keys, packs the result. Signing hides the caller's key at
// a random place in a ring filled from the list. Both ways of verifying pass through s_open and
// end in s_verify, with sig_parts carrying the unpacked contents between the steps. No state is
// kept between calls.
#define LOG_TAG "zyr_enc_sig_ringct20"

using namespace zyr_ringct;

namespace {

// The record itself is freed along with its matrices, so a params_ptr must own a heap record and
// not one on the stack.
struct params_del {
    void operator()(ringct20_param_t *p) const { ringct20_params_free(p); }
};
using params_ptr = std::unique_ptr<ringct20_param_t, params_del>;

params_ptr s_params(int32_t kind)
{
    auto *p = static_cast<ringct20_param_t *>(calloc(1, sizeof(ringct20_param_t)));
    // A failed init leaves the record as it was, with no matrices attached, so a plain free is
    // enough here.
    if (p && !ringct20_params_init(p, kind)) {
        free(p);
        p = nullptr;
    }
    return params_ptr(p);
}

int32_t s_get_i32(const uint8_t *b)
{
    int32_t v;
    memcpy(&v, b, 4);
    return v;
}

// A signature's contents, unpacked.
struct sig_parts {
    int32_t kind = 0, w = 0;
    std::vector<poly_ringct20> L, t, h_c1; // t: w*M polynomials; h_c1: h then c1
    // Row pointers into t, because the LRCT functions take the responses as an array of rows.
    // Copying the struct or resizing t would leave them pointing at the old storage.
    std::vector<poly_ringct20 *> t_rows;
    // With w = 3 and M = 6, t holds 18 polynomials and the rows start at 0, 6 and 12.
    void alloc(int32_t w_, int32_t M)
    {
        w = w_;
        L.assign(size_t(w), poly_ringct20{});
        t.assign(size_t(w) * M, poly_ringct20{});
        h_c1.assign(2, poly_ringct20{});
        t_rows.resize(size_t(w));
        for (int32_t i = 0; i < w; i++)
            t_rows[i] = &t[size_t(i) * M];
    }
};

// Bytes of a signature with a ring of w members.
uint64_t s_sig_bytes(int64_t w, int32_t M) { return 8 + uint64_t(RINGCT20_POLY_PACKED) * (uint64_t(w) * (M + 1) + 2); }

// Writes s_sig_bytes(s.w, M) bytes, so out must be at least that large: for w = 3 and M = 6 that
// is 8 + 896 * (3 * 7 + 2) = 20616.
void s_pack_sig(uint8_t *out, const sig_parts &s, int32_t M)
{
    memcpy(out, &s.kind, 4);
    memcpy(out + 4, &s.w, 4);
    uint8_t *o = out + 8;
    for (const auto &p : s.L) {
        poly_tobytes(o, &p);
        o += RINGCT20_POLY_PACKED;
    }
    for (size_t k = 0; k < size_t(s.w) * M; k++) {
        poly_tobytes(o, &s.t[k]);
        o += RINGCT20_POLY_PACKED;
    }
    for (const auto &p : s.h_c1) {
        poly_tobytes(o, &p);
        o += RINGCT20_POLY_PACKED;
    }
}

// -1 malformed (short, wrong kind, ill-fitting w), 1 for a ring size below 1, 0 unpacked.
int s_unpack_sig(sig_parts &s, const ringct20_signature_t *sig, const ringct20_param_t *p)
{
    // The length must reach the size of a default ring before w is even read.
    if (!sig->sig_data || sig->sig_len < 8 || sig->sig_len < p->RINGCT20_SIG_SIZE)
        return -1;
    const int32_t w = s_get_i32(sig->sig_data + 4);
    if (w < 1)
        return 1;
    // Runs before alloc, so a huge w in the bytes cannot trigger a huge allocation. The 64-bit
    // product cannot overflow for a 32-bit w.
    if (s_sig_bytes(w, p->M) > sig->sig_len)
        return -1;
    s.kind = s_get_i32(sig->sig_data);
    s.alloc(w, p->M);
    const uint8_t *in = sig->sig_data + 8;
    for (auto &q : s.L) {
        poly_frombytes(&q, in);
        in += RINGCT20_POLY_PACKED;
    }
    for (auto &q : s.t) {
        poly_frombytes(&q, in);
        in += RINGCT20_POLY_PACKED;
    }
    for (auto &q : s.h_c1) {
        poly_frombytes(&q, in);
        in += RINGCT20_POLY_PACKED;
    }
    return 0;
}

// The kind's parameters and the unpacked signature; the codes of s_unpack_sig.
int s_open(params_ptr &p, sig_parts &s, const ringct20_signature_t *signature, int32_t kind)
{
    p = s_params(kind);
    return p ? s_unpack_sig(s, signature, p.get()) : -1;
}

// Translates the result: LRCT_SigVer gives 1 for valid, while the public calls give 0 for valid
// and 1 for invalid.
int s_verify(const sig_parts &s, const ringct20_param_t *p, const uint8_t *msg, size_t msg_len)
{
    return LRCT_SigVer(&s.h_c1[1], s.t_rows.data(), p->A, p->H, p->mLen, &s.h_c1[0], s.L.data(), s.w, msg,
                       msg_len) == 1
               ? 0
               : 1;
}

// The signer's place in a ring of w: uniform, from 32-bit draws without bias.
int s_position(int w)
{
    if (w < 2)
        return 0;
    // Largest multiple of w that fits. For w = 3 it is 4294967295, so that single value is drawn
    // again and the remainders 0, 1 and 2 stay equally likely.
    const uint32_t limit = UINT32_MAX - UINT32_MAX % uint32_t(w);
    for (int i = 0; i < 100; i++) {
        uint32_t r;
        if (randombytes(&r, sizeof(r)) != 0)
            return 0;
        // A power of two divides the 32-bit range evenly, so the low bits are uniform without a
        // redraw.
        if ((w & (w - 1)) == 0)
            return int(r & uint32_t(w - 1));
        if (r < limit)
            return int(r % uint32_t(w));
    }
    return 0;
}

} // namespace

int ringct20_crypto_sign_keypair(ringct20_public_key_t *pub, ringct20_private_key_t *priv, int32_t kind)
{
    params_ptr p = s_params(kind);
    if (!pub || !priv || !p)
        return -1;
    pub->kind = priv->kind = kind;
    pub->data = static_cast<uint8_t *>(calloc(1, p->RINGCT20_PBK_SIZE));
    priv->data = static_cast<uint8_t *>(calloc(1, p->RINGCT20_PRK_SIZE));
    std::vector<poly_ringct20> S(size_t(p->mLen));
    poly_ringct20 pk;
    // Evaluated left to right, so secrets are sampled only once both buffers exist.
    bool ok = pub->data && priv->data && LRCT_SampleKey(S.data(), p->mLen);
    if (ok) {
        LRCT_KeyGen(&pk, p->A, S.data(), p->mLen);
        poly_tobytes(pub->data, &pk);
        for (int32_t k = 0; k < p->mLen; k++)
            poly_tobytes(priv->data + size_t(k) * RINGCT20_POLY_PACKED, &S[k]);
    }
    // Comes before the test of ok so that the failure path clears partly sampled secrets too.
    zyr_memzero_secure(S.data(), S.size() * sizeof(S[0]));
    if (!ok) {
        free(pub->data);
        free(priv->data);
        // Cleared so that the caller cannot free the same buffers again.
        pub->data = priv->data = nullptr;
        return -1;
    }
    return 0;
}

int ringct20_crypto_sign_with_pbk_list(ringct20_signature_t *signature, const uint8_t *msg, size_t msg_len,
                                       const ringct20_private_key_t *priv, const uint8_t *list, size_t list_bytes)
{
    if (!signature || !priv || !priv->data || (!msg && msg_len))
        return -1;
    params_ptr p = s_params(priv->kind);
    if (!p)
        return -1;
    const int32_t w = p->wLen, M = p->M, mLen = p->mLen;
    const int pai = s_position(w);
    std::vector<poly_ringct20> S(static_cast<size_t>(mLen)), u(static_cast<size_t>(M));
    for (int32_t k = 0; k < mLen; k++)
        poly_frombytes(&S[k], priv->data + size_t(k) * RINGCT20_POLY_PACKED);
    sig_parts s;
    s.alloc(w, M);
    s.kind = priv->kind;
    // The signer's public key is rebuilt from the secrets, so the caller does not pass it and it
    // is bound to match S.
    LRCT_KeyGen(&s.L[pai], p->A, S.data(), mLen);
    size_t next = 0;
    // List entries fill the other places in order. With w = 3 and pai = 1, entry 0 goes to place 0
    // and entry 1 to place 2; further entries are not read.
    for (int32_t i = 0; i < w; i++) {
        if (i == pai)
            continue;
        if (!list || next + RINGCT20_LIST_ENTRY > list_bytes || s_get_i32(list + next) != priv->kind) {
            log_it(ZYR_LOG_ERROR, "RINGCT20: not enough pbkeys use CRUTCH_gen_pbk_list and key->get_all_pbk_list");
            zyr_memzero_secure(S.data(), S.size() * sizeof(S[0]));
            return -1;
        }
        poly_frombytes(&s.L[i], list + next + 4);
        next += RINGCT20_LIST_ENTRY;
    }
    bool ok = true;
    // One mask for each secret plus one for the constant 1 that LRCT_SigGen appends. Masks must be
    // fresh for each signature: two responses sharing a mask under different challenges would give
    // S away.
    for (int32_t k = 0; k < M && ok; k++) {
        uint8_t b[RINGCT20_POLY_PACKED];
        ok = randombytes(b, sizeof(b)) == 0;
        poly_frombytes(&u[k], b);
        poly_serial(&u[k]);
    }
    ok = ok && LRCT_SigGen(&s.h_c1[1], s.t_rows.data(), &s.h_c1[0], p->A, p->H, S.data(), u.data(), mLen,
                           s.L.data(), w, pai, msg, msg_len);
    zyr_memzero_secure(S.data(), S.size() * sizeof(S[0]));
    zyr_memzero_secure(u.data(), u.size() * sizeof(u[0]));
    // The output record is written only after everything has succeeded, so a failure leaves it
    // unchanged. The buffer comes from malloc and passes to the caller.
    uint8_t *out = ok ? static_cast<uint8_t *>(malloc(p->RINGCT20_SIG_SIZE)) : nullptr;
    if (!out)
        return -1;
    s_pack_sig(out, s, M);
    signature->sig_data = out;
    signature->sig_len = p->RINGCT20_SIG_SIZE;
    return 0;
}

int ringct20_crypto_sign_open(const uint8_t *msg, size_t msg_len, const ringct20_signature_t *signature,
                              const ringct20_public_key_t *pub)
{
    if (!signature || !pub || !pub->data || !signature->sig_data || signature->sig_len <= 3 || (!msg && msg_len))
        return -1;
    // Compared before s_open so that a foreign kind costs no matrix derivation.
    if (s_get_i32(signature->sig_data) != pub->kind)
        return -1;
    params_ptr p;
    sig_parts s;
    const int r = s_open(p, s, signature, pub->kind);
    if (r)
        return r;
    poly_ringct20 pk;
    poly_frombytes(&pk, pub->data);
    // The key must be a ring member before the chain is computed. Coefficients are compared as
    // unpacked, which works because poly_tobytes writes reduced values.
    for (const auto &member : s.L)
        if (poly_equal(&member, &pk))
            return s_verify(s, p.get(), msg, msg_len);
    return 1;
}

int ringct20_crypto_sign_open_with_pbkList(const uint8_t *msg, size_t msg_len, const ringct20_signature_t *signature,
                                           const uint8_t *list, size_t list_count)
{
    if (!signature || !signature->sig_data || signature->sig_len <= 7 || (!msg && msg_len))
        return -1;
    const int32_t kind = s_get_i32(signature->sig_data), w = s_get_i32(signature->sig_data + 4);
    // A list must match the ring size in the signature exactly. With a count of 0 the list pointer
    // is ignored and may be null.
    if (list_count && (int64_t(list_count) != w || !list))
        return -1;
    params_ptr p;
    sig_parts s;
    const int r = s_open(p, s, signature, kind);
    if (r)
        return r;
    // Entry i replaces member i. Order matters, since the ring is hashed in sequence into each
    // challenge and member i is paired with response row i.
    for (size_t i = 0; i < list_count; i++) {
        const uint8_t *entry = list + i * RINGCT20_LIST_ENTRY;
        if (s_get_i32(entry) != kind)
            return -1;
        poly_frombytes(&s.L[i], entry + 4);
    }
    return s_verify(s, p.get(), msg, msg_len);
}
