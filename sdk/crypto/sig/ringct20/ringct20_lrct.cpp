// RingCT 2.0 arithmetic, parameter sets and the ring signature itself
// (LRCT_SigGen / LRCT_SigVer). Coefficients are 16-bit residues modulo q kept
// partly reduced where the rules below say so; packing reduces them first.
#include "sdk/crypto/sig/ringct20/ringct20.h"
#include "sdk/core/zyr_rand.h"
#include "sdk/core/zyr_sha3.h"

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace zyr_ringct {

namespace {

// Computes the polynomial arithmetic, derives the public matrices and runs a ring signature built
// as a closed chain of challenges. Signing starts the chain at the signer's place from random
// masks, walks the other members with random responses, and then solves the signer's own response
// so that the chain closes. Verification starts from c1 at member 0, applies s_next to each member
// in turn and must arrive at c1 again. The vectors struct holds the doubled rows that both
// directions share. Some coefficients lie between q and 2q on the way, which the multiply and add
// routines accept.
constexpr uint32_t Q = RINGCT20_Q;
constexpr uint32_t Q2 = 2 * RINGCT20_Q;

// mLen of each kind and the names its matrices are derived under.
struct kind_row {
    int32_t mLen;
    const char *name;
};
// Indexed by kind, which ringct20_params_init checks first. The names enter the matrix seeds, so
// changing one changes the public matrices and breaks existing keys of that kind.
constexpr kind_row s_kinds[3] = {{5, "MINSEC"}, {9, "MIDSEC"}, {14, "MAXSEC"}};

// The public matrices: the coefficients of matrix X ("A" or "H") of a kind are
// drawn in order from SHAKE128 of the text "Vorteline RingCT20 X_bpoly_<NAME>"
// as 16-bit little-endian values masked to 14 bits, keeping those below q.
void s_derive_matrix(poly_ringct20 *out, int32_t count, const char *matrix, const char *name)
{
    const std::string seed = std::string("Vorteline RingCT20 ") + matrix + "_bpoly_" + name;
    Keccak_HashInstance h;
    Keccak_HashInitialize_SHAKE128(&h);
    // Keccak lengths are counted in bits, hence the factor 8 here and in the calls below.
    Keccak_HashUpdate(&h, reinterpret_cast<const uint8_t *>(seed.data()), 8 * seed.size());
    Keccak_HashFinal(&h, nullptr);
    // 168 bytes is one SHAKE128 block and holds 84 candidates. Starting pos at the end makes the
    // first pass squeeze a block.
    uint8_t buf[168];
    size_t pos = sizeof(buf);
    for (int32_t k = 0; k < count; k++)
        for (int j = 0; j < RINGCT20_N;) {
            if (pos + 2 > sizeof(buf)) {
                Keccak_HashSqueeze(&h, buf, 8 * sizeof(buf));
                pos = 0;
            }
            const uint16_t v = uint16_t((buf[pos] | (buf[pos + 1] << 8)) & 0x3FFF);
            pos += 2;
            // Rejecting values from q to 16383, instead of reducing them, keeps the coefficients
            // uniform; about three in four candidates are kept.
            if (v < Q)
                out[k].coeffs[j++] = v;
        }
}

// 2X: coefficients shifted left by one, not reduced.
void s_double(poly_ringct20 *r, const poly_ringct20 *a)
{
    for (int i = 0; i < RINGCT20_N; i++)
        r->coeffs[i] = uint16_t(a->coeffs[i] << 1);
}

// row(P): (3q - 2P) modulo 2q.
void s_row(poly_ringct20 *r, const poly_ringct20 *p)
{
    // 36867 is 3q, which keeps the difference positive for any 14-bit coefficient. The result is
    // odd and equals -2P modulo q: P = 0 gives 12289 and P = 1 gives 12287.
    for (int i = 0; i < RINGCT20_N; i++)
        r->coeffs[i] = uint16_t(uint16_t(36867 - 2 * p->coeffs[i]) % Q2);
}

// X.v over len: sum of pointwise products, reduced modulo q.
void s_vec_mul(poly_ringct20 *r, const poly_ringct20 *X, const poly_ringct20 *v, int len)
{
    poly_ringct20 tmp;
    // r is cleared before the inputs are read, so it must not overlap X or v.
    memset(r, 0, sizeof(*r));
    for (int k = 0; k < len; k++) {
        poly_mul_pointwise(&tmp, &X[k], &v[k]);
        poly_add_ringct20(r, r, &tmp);
    }
}

void s_hash_poly(Keccak_HashInstance *h, const poly_ringct20 *p)
{
    uint8_t b[RINGCT20_POLY_PACKED];
    // Packing reduces modulo q, so two forms of the same residue hash alike.
    poly_tobytes(b, p);
    Keccak_HashUpdate(h, b, 8 * sizeof(b));
}

// The challenge G over the ring, H2q, the message and X, Y.
void s_challenge(poly_ringct20 *c, const poly_ringct20 *L, int w, const poly_ringct20 *H2q, int M,
                 const uint8_t *msg, size_t msgLen, const poly_ringct20 *X, const poly_ringct20 *Y)
{
    Keccak_HashInstance h;
    // Rate, capacity and suffix are those of SHA3-256, with the output lengthened to one packed
    // polynomial.
    Keccak_HashInitialize(&h, 1088, 512, 8 * RINGCT20_POLY_PACKED, 0x06);
    // The order of the hashed parts is fixed: signer and verifier must feed the same bytes. The
    // key image is bound through the last row of H2q.
    for (int i = 0; i < w; i++)
        s_hash_poly(&h, &L[i]);
    for (int k = 0; k < M; k++)
        s_hash_poly(&h, &H2q[k]);
    // An empty message is skipped, so msg may then be null.
    if (msgLen)
        Keccak_HashUpdate(&h, msg, 8 * msgLen);
    s_hash_poly(&h, X);
    s_hash_poly(&h, Y);
    uint8_t out[RINGCT20_POLY_PACKED];
    Keccak_HashFinal(&h, out);
    poly_frombytes(c, out);
    // Unpacked values reach 16383; this folds them below q, the form poly_equal relies on at the
    // end of verification.
    poly_serial(c);
}

// Working vectors of one signature: H2q, and A2q for the current member.
struct vectors {
    int mLen, M;
    std::vector<poly_ringct20> H2q, A2q;
    vectors(const poly_ringct20 *A, const poly_ringct20 *H, const poly_ringct20 *h, int mLen_)
        : mLen(mLen_), M(mLen_ + 1), H2q(size_t(mLen_) + 1), A2q(size_t(mLen_) + 1)
    {
        // These rows stay the same for the whole signature. Index mLen is the extra row, made from
        // h in H2q and from the current member in A2q.
        for (int k = 0; k < mLen; k++) {
            s_double(&H2q[k], &H[k]);
            s_double(&A2q[k], &A[k]);
        }
        s_row(&H2q[mLen], h);
    }
    const poly_ringct20 *a2q(const poly_ringct20 *member)
    {
        // Overwrites the last row in place, so the returned pointer describes this member only
        // until the next call.
        s_row(&A2q[mLen], member);
        return A2q.data();
    }
};

// c <- G with X = A2q(i).t + cq and Y = H2q.t + cq, cq = q*c mod 2q.
void s_next(poly_ringct20 *c, vectors &v, const poly_ringct20 *L, int w, int i, const poly_ringct20 *t,
            const uint8_t *msg, size_t msgLen)
{
    poly_ringct20 cq, X, Y;
    // q*c modulo 2q is 0 for even c and q for odd c. Both vanish when the sums below are reduced
    // modulo q, which is why LRCT_SigGen can hash the signer's X and Y without this term.
    poly_constmul(&cq, c, uint16_t(Q));
    s_vec_mul(&X, v.a2q(&L[i]), t, v.M);
    poly_add_ringct20(&X, &X, &cq);
    s_vec_mul(&Y, v.H2q.data(), t, v.M);
    poly_add_ringct20(&Y, &Y, &cq);
    s_challenge(c, L, w, v.H2q.data(), v.M, msg, msgLen, &X, &Y);
}

} // namespace

// Returns x / 2^18 modulo q, not always fully reduced. 12287 * q is -1 modulo 2^18, so adding u *
// q clears the low 18 bits and the shift is exact. For x = 1, u is 12287, the sum is 150994944 and
// the result 576. x must stay below about 2^30 or the sum overflows 32 bits.
uint16_t montgomery_reduce_32_16(uint32_t x)
{
    uint32_t u = (x * 12287u) & ((1u << 18) - 1);
    u = u * Q + x;
    return uint16_t(u >> 18);
}

// Four 14-bit coefficients fill seven bytes, so 128 groups make 896. For example, 300 followed by
// 1 starts with the bytes 44 and 65: 65 is the high part of 300 plus the low bits of 1 shifted up
// by six.
void poly_tobytes(uint8_t *r, const poly_ringct20 *a)
{
    for (int i = 0; i < RINGCT20_N / 4; i++) {
        uint16_t t[4];
        for (int k = 0; k < 4; k++)
            t[k] = uint16_t(a->coeffs[4 * i + k] % Q);
        uint8_t *o = r + 7 * i;
        o[0] = uint8_t(t[0]);
        o[1] = uint8_t((t[0] >> 8) | (t[1] << 6));
        o[2] = uint8_t(t[1] >> 2);
        o[3] = uint8_t((t[1] >> 10) | (t[2] << 4));
        o[4] = uint8_t(t[2] >> 4);
        o[5] = uint8_t((t[2] >> 12) | (t[3] << 2));
        o[6] = uint8_t(t[3] >> 6);
    }
}

// Undoes the bit layout of poly_tobytes but does not reduce: outside bytes can yield values up to
// 16383, and callers needing less than q follow with poly_serial.
void poly_frombytes(poly_ringct20 *r, const uint8_t *a)
{
    for (int i = 0; i < RINGCT20_N / 4; i++) {
        const uint8_t *b = a + 7 * i;
        r->coeffs[4 * i] = uint16_t(b[0] | ((b[1] & 0x3F) << 8));
        r->coeffs[4 * i + 1] = uint16_t((b[1] >> 6) | (b[2] << 2) | ((b[3] & 0x0F) << 10));
        r->coeffs[4 * i + 2] = uint16_t((b[3] >> 4) | (b[4] << 4) | ((b[5] & 0x03) << 12));
        r->coeffs[4 * i + 3] = uint16_t((b[5] >> 2) | (b[6] << 6));
    }
}

void poly_serial(poly_ringct20 *r)
{
    for (auto &c : r->coeffs)
        c = uint16_t(c % Q);
}

void poly_add_ringct20(poly_ringct20 *r, const poly_ringct20 *a, const poly_ringct20 *b)
{
    for (int i = 0; i < RINGCT20_N; i++)
        r->coeffs[i] = uint16_t((uint32_t(a->coeffs[i]) + b->coeffs[i]) % Q);
}

void poly_sub_ringct20(poly_ringct20 *r, const poly_ringct20 *a, const poly_ringct20 *b)
{
    // Adding 3q first keeps the difference from going negative for b up to 36867: 0 - 1 becomes
    // 36866, which reduces to 12288.
    for (int i = 0; i < RINGCT20_N; i++)
        r->coeffs[i] = uint16_t((uint32_t(a->coeffs[i]) + 36867u - b->coeffs[i]) % Q);
}

void poly_mul_pointwise(poly_ringct20 *r, const poly_ringct20 *a, const poly_ringct20 *b)
{
    for (int i = 0; i < RINGCT20_N; i++) {
        // 3186 is 2^36 modulo q, so t is b * 2^18 and the second reduction cancels that factor,
        // leaving a * b. With inputs below 2q the product may still be slightly above q.
        const uint16_t t = montgomery_reduce_32_16(3186u * b->coeffs[i]);
        r->coeffs[i] = montgomery_reduce_32_16(uint32_t(a->coeffs[i]) * t);
    }
}

void poly_constmul(poly_ringct20 *r, const poly_ringct20 *a, uint16_t c)
{
    for (int i = 0; i < RINGCT20_N; i++)
        r->coeffs[i] = uint16_t((uint32_t(c) * a->coeffs[i]) % Q2);
}

int poly_equal(const poly_ringct20 *a, const poly_ringct20 *b)
{
    // Compares stored values, not residues, so 5 and 5 + q count as different.
    return memcmp(a->coeffs, b->coeffs, sizeof(a->coeffs)) == 0 ? 1 : 0;
}

bool LRCT_SampleKey(poly_ringct20 *S, int count)
{
    for (int k = 0; k < count; k++) {
        uint8_t bits[64];
        if (randombytes(bits, sizeof(bits)) != 0)
            return false;
        // Each secret coefficient is a single bit: bit b of byte j goes to coefficient 8j + b, so
        // a first byte of 5 sets coefficients 0 and 2.
        for (int j = 0; j < 64; j++)
            for (int b = 0; b < 8; b++)
                S[k].coeffs[8 * j + b] = (bits[j] >> b) & 1;
        memset(bits, 0, sizeof(bits));
    }
    return true;
}

void LRCT_MatrixMulPoly(poly_ringct20 *r, const poly_ringct20 *X, const poly_ringct20 *v, int len)
{
    s_vec_mul(r, X, v, len);
}

void LRCT_KeyGen(poly_ringct20 *pk, const poly_ringct20 *A, const poly_ringct20 *S, int mLen)
{
    LRCT_MatrixMulPoly(pk, A, S, mLen);
    poly_serial(pk);
}

bool LRCT_SigGen(poly_ringct20 *c1, poly_ringct20 **t, poly_ringct20 *h, const poly_ringct20 *A,
                 const poly_ringct20 *H, const poly_ringct20 *S, const poly_ringct20 *u, int mLen,
                 const poly_ringct20 *L, int w, int pai, const uint8_t *msg, size_t msgLen)
{
    if (w < 2 || pai < 0 || pai >= w)
        return false; // a ring of one has no challenge chain
    const int M = mLen + 1;
    // The key image has to exist before vectors is built, because it forms the last row of H2q.
    LRCT_MatrixMulPoly(h, H, S, mLen);
    vectors v(A, H, h, mLen);
    std::vector<poly_ringct20> S2q(static_cast<size_t>(M));
    for (int k = 0; k < mLen; k++)
        S2q[k] = S[k];
    // With this constant 1 at the end, each doubled row vector times S2q is 2AS - 2AS, or 2HS -
    // 2h, and so 0 modulo q. That lets the secret part of the signer's response drop out during
    // verification.
    for (auto &c : S2q[mLen].coeffs)
        c = 1;

    poly_ringct20 c, X, Y, c_pai;
    s_vec_mul(&X, v.a2q(&L[pai]), u, M);
    s_vec_mul(&Y, v.H2q.data(), u, M);
    s_challenge(&c, L, w, v.H2q.data(), M, msg, msgLen, &X, &Y);
    // Visits the others starting just after the signer and wrapping round. With w = 3 and pai = 1
    // the order is 2, then 0.
    for (int j = pai + 1; j < pai + w; j++) {
        const int i = j % w;
        // On reaching member 0, c is the challenge entering it, which is where the verifier
        // starts.
        if (i == 0)
            *c1 = c;
        for (int k = 0; k < M; k++) {
            uint8_t b[RINGCT20_POLY_PACKED];
            if (randombytes(b, sizeof(b)) != 0)
                return false;
            poly_frombytes(&t[i][k], b);
            poly_serial(&t[i][k]);
        }
        s_next(&c, v, L, w, i, t[i], msg, msgLen);
        if (i == (pai + w - 1) % w) {
            c_pai = c;
            // A signer at place 0 is never visited by this loop, so the challenge entering that
            // place is saved here instead.
            if (pai == 0)
                *c1 = c;
            break;
        }
    }
    uint8_t coin;
    if (randombytes(&coin, 1) != 0)
        return false;
    for (int k = 0; k < M; k++) {
        poly_ringct20 sc;
        poly_mul_pointwise(&sc, &S2q[k], &c_pai);
        // Either sign verifies, as the S2q * c_pai term contributes 0 modulo q; one coin decides
        // for all M responses.
        if (coin & 1)
            poly_sub_ringct20(&t[pai][k], &u[k], &sc);
        else
            poly_add_ringct20(&t[pai][k], &u[k], &sc);
    }
    memset(S2q.data(), 0, S2q.size() * sizeof(S2q[0]));
    return true;
}

int LRCT_SigVer(const poly_ringct20 *c1, poly_ringct20 *const *t, const poly_ringct20 *A, const poly_ringct20 *H,
                int mLen, const poly_ringct20 *h, const poly_ringct20 *L, int w, const uint8_t *msg, size_t msgLen)
{
    vectors v(A, H, h, mLen);
    poly_ringct20 c = *c1;
    // w must be at least 1: with no member the loop would not run and c would trivially equal c1.
    // s_unpack_sig turns such sizes away.
    for (int i = 0; i < w; i++)
        s_next(&c, v, L, w, i, t[i], msg, msgLen);
    return poly_equal(&c, c1);
}

} // namespace zyr_ringct

using namespace zyr_ringct;

int ringct20_params_init(ringct20_param_t *params, int32_t kind)
{
    if (!params || kind < 0 || kind > 2)
        return 0;
    const int32_t mLen = s_kinds[kind].mLen;
    auto *A = static_cast<poly_ringct20 *>(calloc(size_t(mLen), sizeof(poly_ringct20)));
    auto *H = static_cast<poly_ringct20 *>(calloc(size_t(mLen), sizeof(poly_ringct20)));
    // params is not touched until both allocations have succeeded; freeing a null pointer is
    // harmless.
    if (!A || !H) {
        free(A);
        free(H);
        return 0;
    }
    s_derive_matrix(A, mLen, "A", s_kinds[kind].name);
    s_derive_matrix(H, mLen, "H", s_kinds[kind].name);
    params->kind = kind;
    params->mLen = mLen;
    params->M = mLen + 1;
    params->wLen = RINGCT20_RING_SIZE;
    params->A = A;
    params->H = H;
    params->POLY_RINGCT20_SIZE_PACKED = RINGCT20_POLY_PACKED;
    params->POLY_RINGCT20_SIZE = sizeof(poly_ringct20);
    params->RINGCT20_PBK_SIZE = RINGCT20_POLY_PACKED;
    params->RINGCT20_PRK_SIZE = uint64_t(mLen) * RINGCT20_POLY_PACKED;
    // Must agree with s_sig_bytes for a ring of wLen, because the signing call allocates this size
    // and s_pack_sig fills it.
    params->RINGCT20_SIG_SIZE =
        uint64_t(RINGCT20_POLY_PACKED) * (uint64_t(params->wLen) * (params->M + 1) + 2) + 8;
    return 1;
}

void ringct20_params_free(ringct20_param_t *params)
{
    if (!params)
        return;
    free(params->A);
    free(params->H);
    free(params);
}
