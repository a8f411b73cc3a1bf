// RingCT 2.0 lattice ring signatures over polynomials of 512 coefficients
// modulo q = 12289 (no transform: products are coefficient by coefficient).
// A signer proves it holds the secret of one member of a ring of public keys
// and publishes the key image h = H*S, equal for every signature of one key.
//
// The public matrices A and H of each kind are this project's own: they are
// derived with SHAKE128 from fixed, documented seeds (see ringct20.cpp), so
// every build agrees on them, but signatures made here are not those of any
// other RingCT 2.0 implementation.
//
// Record formats (little-endian):
//   public key:  kind (i32) + 896 bytes, the packed polynomial A*S
//   private key: kind (i32) + mLen * 896 bytes, the packed secrets S[0..mLen-1]
//   signature:   i32 kind, i32 w, ring (896 w), responses (896 w M), h (896), c1 (896)
//   ring list:   entries of 900 bytes, i32 kind + packed public key
// All calls are reentrant; records are used by one thread at a time.
#pragma once

#include <cstddef>
#include <cstdint>

#define RINGCT20_N 512
#define RINGCT20_Q 12289
#define RINGCT20_POLY_PACKED 896
#define RINGCT20_LIST_ENTRY (4 + RINGCT20_POLY_PACKED)
#define RINGCT20_RING_SIZE 3

namespace zyr_ringct {

struct poly_ringct20 {
    uint16_t coeffs[RINGCT20_N];
};

} // namespace zyr_ringct

typedef struct ringct20_param {
    int32_t kind;
    int32_t M;
    int32_t mLen;
    int32_t wLen;
    zyr_ringct::poly_ringct20 *A;
    zyr_ringct::poly_ringct20 *H;
    uint64_t POLY_RINGCT20_SIZE_PACKED;
    uint64_t POLY_RINGCT20_SIZE;
    uint64_t RINGCT20_PBK_SIZE;
    uint64_t RINGCT20_PRK_SIZE;
    uint64_t RINGCT20_SIG_SIZE;
} ringct20_param_t;

typedef struct ringct20_public_key {
    int32_t kind;
    uint8_t *data; // RINGCT20_PBK_SIZE
} ringct20_public_key_t;

typedef struct ringct20_private_key {
    int32_t kind;
    uint8_t *data; // RINGCT20_PRK_SIZE
} ringct20_private_key_t;

typedef struct ringct20_signature {
    int32_t kind;
    uint8_t *sig_data;
    uint64_t sig_len;
} ringct20_signature_t;

// Fills a zeroed record for kind 0, 1 or 2 and returns 1 (A and H allocated);
// 0 for another kind or no memory (the record is then left as it was).
int ringct20_params_init(ringct20_param_t *params, int32_t kind);
// Frees A, H and the record itself.
void ringct20_params_free(ringct20_param_t *params);

// 0, or -1 for an unknown kind, no memory or a failed random source.
int ringct20_crypto_sign_keypair(ringct20_public_key_t *public_key, ringct20_private_key_t *private_key,
                                 int32_t kind);
// 0, or -1 (the list cannot supply the ring, no memory, failed random source).
int ringct20_crypto_sign_with_pbk_list(ringct20_signature_t *signature, const uint8_t *msg, size_t msg_len,
                                       const ringct20_private_key_t *private_key, const uint8_t *list,
                                       size_t list_bytes);
// 0 valid, 1 invalid (or the key is not in the ring), -1 malformed.
int ringct20_crypto_sign_open(const uint8_t *msg, size_t msg_len, const ringct20_signature_t *signature,
                              const ringct20_public_key_t *public_key);
// 0 valid, 1 invalid, -1 malformed. list_count entries of RINGCT20_LIST_ENTRY bytes
// replace the signature's ring; with 0 the signature's own ring is used.
int ringct20_crypto_sign_open_with_pbkList(const uint8_t *msg, size_t msg_len, const ringct20_signature_t *signature,
                                           const uint8_t *list, size_t list_count);

namespace zyr_ringct {

void poly_tobytes(uint8_t *r, const poly_ringct20 *a);
void poly_frombytes(poly_ringct20 *r, const uint8_t *a);
void poly_serial(poly_ringct20 *r);
void poly_add_ringct20(poly_ringct20 *r, const poly_ringct20 *a, const poly_ringct20 *b);
void poly_sub_ringct20(poly_ringct20 *r, const poly_ringct20 *a, const poly_ringct20 *b);
void poly_mul_pointwise(poly_ringct20 *r, const poly_ringct20 *a, const poly_ringct20 *b);
void poly_constmul(poly_ringct20 *r, const poly_ringct20 *a, uint16_t c);
int poly_equal(const poly_ringct20 *a, const poly_ringct20 *b);
uint16_t montgomery_reduce_32_16(uint32_t x);

// false when the system random source fails.
bool LRCT_SampleKey(poly_ringct20 *S, int count);
void LRCT_MatrixMulPoly(poly_ringct20 *r, const poly_ringct20 *X, const poly_ringct20 *v, int len);
void LRCT_KeyGen(poly_ringct20 *pk, const poly_ringct20 *A, const poly_ringct20 *S, int mLen);
// false when the system random source fails or memory runs out.
bool LRCT_SigGen(poly_ringct20 *c1, poly_ringct20 **t, poly_ringct20 *h, const poly_ringct20 *A,
                 const poly_ringct20 *H, const poly_ringct20 *S, const poly_ringct20 *u, int mLen,
                 const poly_ringct20 *L, int w, int pai, const uint8_t *msg, size_t msgLen);
// 1 valid, 0 otherwise.
int LRCT_SigVer(const poly_ringct20 *c1, poly_ringct20 *const *t, const poly_ringct20 *A, const poly_ringct20 *H,
                int mLen, const poly_ringct20 *h, const poly_ringct20 *L, int w, const uint8_t *msg, size_t msgLen);

} // namespace zyr_ringct
