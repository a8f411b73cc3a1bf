// SPHINCS+ parameter table, record validation, key pair, signing and verification.
#include "sdk/crypto/sig/sphincsplus/sphincsplus.h"
#include "sdk/crypto/sig/sphincsplus/spx_internal.h"
#include "sdk/crypto/sig/sphincsplus/spx_sha256.h"

#include "sdk/core/zyr_log.h"

#include <cstring>

namespace zyr_sphincsplus {

// Checks parameter records against a fixed table, makes key pairs from a seed, and signs and
// verifies messages. Signing and verification follow the same path: the message hash selects a
// FORS key and a leaf, the FORS public key is signed by the lowest Merkle layer, and each layer's
// root is signed by the next. Verification rebuilds those roots from the signature and compares
// the last with the public key. The table serves only the parameter calls; the signing code works
// with the compile-time SPX sizes.
#define LOG_TAG "zyr_enc_sig_sphincsplus_params"

namespace {

void s_log_error(const char *text)
{
    log_it(ZYR_LOG_ERROR, "%s", text);
}

// The nine address offsets in field order, for the two layouts that occur.
#define SPX_LAYOUT_A 0, 1, 9, 12, 13, 17, 21, 17, 18
#define SPX_LAYOUT_B 3, 8, 19, 22, 23, 27, 31, 27, 28

// The row number equals the config number, so rows may not be reordered. Row 0 is a placeholder
// that keeps the index direct; the calls taking a config number refuse it.
const sphincsplus_params_t s_params[SPHINCSPLUS_CONFIG_MAX + 1] = {
    {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
    {1, 16, 66, 22, 6, 33, 16, 32, 0, SPX_LAYOUT_B, 0},
    {2, 16, 63, 7, 12, 14, 16, 32, 0, SPX_LAYOUT_B, 0},
    {3, 24, 66, 22, 8, 33, 16, 32, 0, SPX_LAYOUT_B, 0},
    {4, 24, 63, 7, 14, 17, 16, 32, 0, SPX_LAYOUT_B, 0},
    {5, 32, 68, 17, 9, 35, 16, 32, 0, SPX_LAYOUT_B, 0},
    {6, 32, 64, 8, 14, 22, 16, 32, 0, SPX_LAYOUT_B, 0},
    {7, 16, 66, 22, 6, 33, 16, 32, 0, SPX_LAYOUT_A, 0},
    {8, 16, 63, 7, 12, 14, 16, 32, 0, SPX_LAYOUT_A, 0},
    {9, 24, 66, 22, 8, 33, 16, 32, 1, SPX_LAYOUT_A, 0},
    {10, 24, 63, 7, 14, 17, 16, 32, 1, SPX_LAYOUT_A, 0},
    {11, 32, 68, 17, 9, 35, 16, 32, 1, SPX_LAYOUT_A, 0},
    {12, 32, 64, 8, 14, 22, 16, 32, 1, SPX_LAYOUT_A, 0},
    {13, 16, 66, 22, 6, 33, 16, 32, 0, SPX_LAYOUT_B, 0},
    {14, 16, 63, 7, 12, 14, 16, 32, 0, SPX_LAYOUT_B, 0},
    {15, 24, 66, 22, 8, 33, 16, 32, 0, SPX_LAYOUT_B, 0},
    {16, 24, 63, 7, 14, 17, 16, 32, 0, SPX_LAYOUT_B, 0},
    {17, 32, 68, 17, 9, 35, 16, 32, 0, SPX_LAYOUT_B, 0},
    {18, 32, 68, 17, 9, 35, 16, 32, 0, SPX_LAYOUT_B, 0},
};

// Bytes compared against the table: everything but `reserved`.
constexpr size_t s_compared_bytes = 69;

// The table comparison runs first, so the later tests judge table rows. An all-zero record matches
// row 0 and then fails with -3, because its spx_d is 0.
int s_validate(const sphincsplus_params_t *p)
{
    if (!p)
        return -1;
    // The range test must stay on the left, as it guards the table index on the right.
    if (p->config > SPHINCSPLUS_CONFIG_MAX || memcmp(p, &s_params[p->config], s_compared_bytes) != 0) {
        s_log_error("Differents between current config and checked");
        return -2;
    }
    if (p->spx_d == 0 || p->spx_full_height % p->spx_d != 0) {
        s_log_error("SPX_D should always divide SPX_FULL_HEIGHT");
        return -3;
    }
    if (p->spx_wots_w != 16 && p->spx_wots_w != 256) {
        s_log_error("SPX_WOTS_W assumed 16 or 256");
        return -5;
    }
    if (p->spx_n > 256) {
        s_log_error("Did not precompute SPX_WOTS_LEN2 for n outside {2, .., 256}");
        return -6;
    }
    return 0;
}

// sk holds four parts of SPX_N bytes: secret seed, PRF key, public seed and root. The last two
// double as the public key. sig must have room for SPX_BYTES and receives the randomizer, the FORS
// part, then one WOTS signature and authentication path per layer.
void s_sign(uint8_t *sig, const uint8_t *m, uint64_t mlen, const uint8_t *sk, const uint8_t *optrand)
{
    spx_hash_ctx ctx;
    const uint8_t *sk_prf = sk + SPX_N;
    const uint8_t *pk = sk + 2 * SPX_N;
    uint8_t mhash[SPX_FORS_MSG_BYTES];
    uint8_t root[SPX_N];
    uint64_t tree;
    uint32_t idx_leaf;
    uint8_t wots_addr[SPX_ADDR_BYTES] = {0};
    uint8_t tree_addr[SPX_ADDR_BYTES] = {0};

    memcpy(ctx.sk_seed, sk, SPX_N);
    memcpy(ctx.pub_seed, pk, SPX_N);
    SPX_initialize_hash_function(&ctx);

    SPX_set_type(wots_addr, SPX_ADDR_TYPE_WOTS);
    SPX_set_type(tree_addr, SPX_ADDR_TYPE_HASHTREE);

    // The randomizer is written to the front of sig and read back from there by the next call, so
    // sig may advance only after both.
    SPX_gen_message_random(sig, sk_prf, optrand, m, mlen);
    SPX_hash_message(mhash, &tree, &idx_leaf, sig, pk, m, mlen);
    sig += SPX_N;

    // The tree and leaf drawn from the message hash also select which FORS key pair signs.
    SPX_set_tree_addr(wots_addr, tree);
    SPX_set_keypair_addr(wots_addr, idx_leaf);
    // root receives the FORS public key, which the first pass of the loop signs.
    SPX_fors_sign(sig, root, mhash, &ctx, wots_addr);
    sig += SPX_FORS_BYTES;

    for (uint32_t i = 0; i < SPX_D; i++) {
        SPX_set_layer_addr(tree_addr, i);
        SPX_set_tree_addr(tree_addr, tree);
        SPX_copy_subtree_addr(wots_addr, tree_addr);
        SPX_set_keypair_addr(wots_addr, idx_leaf);
        // Signs the root left by the previous step and replaces it with this layer's own root.
        SPX_merkle_sign(sig, root, &ctx, wots_addr, tree_addr, idx_leaf);
        sig += SPX_WOTS_BYTES + SPX_TREE_HEIGHT * SPX_N;
        // The low bits of tree give the leaf in the next layer and the rest its tree, so the mask
        // must come before the shift. With a tree height of 3, tree 46 gives leaf 6 and tree 5.
        idx_leaf = uint32_t(tree & ((1u << SPX_TREE_HEIGHT) - 1));
        tree >>= SPX_TREE_HEIGHT;
    }
    memset(&ctx, 0, sizeof(ctx));
}

} // namespace

int sphincsplus_get_params(uint32_t config, sphincsplus_params_t *params)
{
    if (!params)
        return -1;
    if (config < 1 || config > SPHINCSPLUS_CONFIG_MAX) {
        s_log_error("Wrong sphincplus sig config");
        return -2;
    }
    // Hands out a copy, so the caller can change its record without touching the table.
    memcpy(params, &s_params[config], sizeof(*params));
    return 0;
}

int sphincsplus_set_config(uint32_t config)
{
    if (config < 1 || config > SPHINCSPLUS_CONFIG_MAX) {
        s_log_error("Wrong sphincplus sig config");
        return -1;
    }
    // Only checks the table row and stores nothing; the detailed codes of s_validate are narrowed
    // to -1.
    return s_validate(&s_params[config]) == 0 ? 0 : -1;
}

int sphincsplus_set_params(const sphincsplus_params_t *params)
{
    return s_validate(params) == 0 ? 0 : -1;
}

int sphincsplus_check_params(const sphincsplus_params_t *params)
{
    return s_validate(params);
}

uint64_t sphincsplus_crypto_sign_seedbytes(void) { return SPX_SEED_BYTES; }
uint64_t sphincsplus_crypto_sign_secretkeybytes(void) { return SPX_SK_BYTES; }
uint64_t sphincsplus_crypto_sign_publickeybytes(void) { return SPX_PK_BYTES; }
uint64_t sphincsplus_crypto_sign_bytes(void) { return SPX_BYTES; }

// Deterministic: the same seed gives the same pair. The seed fills the front of sk, the public
// seed is taken from its third part, and the computed root completes both keys.
int sphincsplus_crypto_sign_seed_keypair(uint8_t *pk, uint8_t *sk, const uint8_t *seed)
{
    spx_hash_ctx ctx;
    memcpy(sk, seed, SPX_SEED_BYTES);
    memcpy(pk, sk + 2 * SPX_N, SPX_N);
    memcpy(ctx.pub_seed, pk, SPX_N);
    memcpy(ctx.sk_seed, sk, SPX_N);
    SPX_initialize_hash_function(&ctx);
    // Needs both seeds in ctx. The root goes into sk first and is then copied to pk, so the two
    // keys cannot disagree.
    SPX_merkle_gen_root(sk + 3 * SPX_N, &ctx);
    memcpy(pk + SPX_N, sk + 3 * SPX_N, SPX_N);
    memset(&ctx, 0, sizeof(ctx));
    return 0;
}

// The result depends only on the arguments, so a fixed optrand reproduces the same signature.
// siglen may be null, as the length is constant.
int zyr_sphincsplus_crypto_sign_signature_optrand(uint8_t *sig, uint64_t *siglen, const uint8_t *m, uint64_t mlen,
                                                  const uint8_t *sk, const uint8_t *optrand)
{
    s_sign(sig, m, mlen, sk, optrand);
    if (siglen)
        *siglen = SPX_BYTES;
    return 0;
}

int sphincsplus_crypto_sign_signature(uint8_t *sig, uint64_t *siglen, const uint8_t *m, uint64_t mlen,
                                      const uint8_t *sk)
{
    // Should the system source fail, optrand stays PK.seed: the deterministic variant
    // of the scheme, still a valid signature.
    uint8_t optrand[SPX_N];
    memcpy(optrand, sk + 2 * SPX_N, SPX_N);
    SPX_randombytes(optrand, SPX_N);
    return zyr_sphincsplus_crypto_sign_signature_optrand(sig, siglen, m, mlen, sk, optrand);
}

int sphincsplus_crypto_sign_verify(const uint8_t *sig, uint64_t siglen, const uint8_t *m, uint64_t mlen,
                                   const uint8_t *pk)
{
    // The exact length is required before any byte is read, since the fixed offsets below do no
    // checks of their own.
    if (siglen != SPX_BYTES)
        return -1;
    spx_hash_ctx ctx;
    const uint8_t *pub_root = pk + SPX_N;
    uint8_t mhash[SPX_FORS_MSG_BYTES];
    uint8_t wots_pk[SPX_WOTS_BYTES];
    uint8_t root[SPX_N];
    uint8_t leaf[SPX_N];
    uint64_t tree;
    uint32_t idx_leaf;
    uint8_t wots_addr[SPX_ADDR_BYTES] = {0};
    uint8_t tree_addr[SPX_ADDR_BYTES] = {0};
    uint8_t wots_pk_addr[SPX_ADDR_BYTES] = {0};

    memcpy(ctx.pub_seed, pk, SPX_N);
    // Verification holds no secret, so this field of the shared context is simply zeroed.
    memset(ctx.sk_seed, 0, SPX_N);
    SPX_initialize_hash_function(&ctx);

    SPX_set_type(wots_addr, SPX_ADDR_TYPE_WOTS);
    SPX_set_type(tree_addr, SPX_ADDR_TYPE_HASHTREE);
    SPX_set_type(wots_pk_addr, SPX_ADDR_TYPE_WOTSPK);

    SPX_hash_message(mhash, &tree, &idx_leaf, sig, pk, m, mlen);
    sig += SPX_N;

    SPX_set_tree_addr(wots_addr, tree);
    SPX_set_keypair_addr(wots_addr, idx_leaf);
    // Yields a candidate key rather than a verdict. A wrong signature shows only in the final root
    // comparison.
    SPX_fors_pk_from_sig(root, sig, mhash, &ctx, wots_addr);
    sig += SPX_FORS_BYTES;

    for (uint32_t i = 0; i < SPX_D; i++) {
        SPX_set_layer_addr(tree_addr, i);
        SPX_set_tree_addr(tree_addr, tree);
        SPX_copy_subtree_addr(wots_addr, tree_addr);
        SPX_set_keypair_addr(wots_addr, idx_leaf);
        // The compressed WOTS key is hashed under its own address type, for the same key pair.
        SPX_copy_keypair_addr(wots_pk_addr, wots_addr);
        SPX_wots_pk_from_sig(wots_pk, sig, root, &ctx, wots_addr);
        sig += SPX_WOTS_BYTES;
        SPX_thash(leaf, wots_pk, SPX_WOTS_LEN, &ctx, wots_pk_addr);
        // Climbs from the leaf to this layer's root using the authentication path in sig. That
        // root is the message the next layer's WOTS signature must match.
        SPX_compute_root(root, leaf, idx_leaf, 0, sig, SPX_TREE_HEIGHT, &ctx, tree_addr);
        sig += SPX_TREE_HEIGHT * SPX_N;
        idx_leaf = uint32_t(tree & ((1u << SPX_TREE_HEIGHT) - 1));
        tree >>= SPX_TREE_HEIGHT;
    }
    return memcmp(root, pub_root, SPX_N) == 0 ? 0 : -1;
}

int sphincsplus_crypto_sign(uint8_t *sm, uint64_t *smlen, const uint8_t *m, uint64_t mlen, const uint8_t *sk)
{
    // The message may already sit where it goes (sm + SPX_BYTES); memmove covers overlap.
    if (mlen)
        memmove(sm + SPX_BYTES, m, size_t(mlen));
    uint64_t siglen = 0;
    // Signs the moved copy, because the move may have overwritten m where the buffers overlap. sm
    // needs room for SPX_BYTES + mlen.
    sphincsplus_crypto_sign_signature(sm, &siglen, sm + SPX_BYTES, mlen, sk);
    *smlen = siglen + mlen;
    return 0;
}

int sphincsplus_crypto_sign_open(uint8_t *m, uint64_t *mlen, const uint8_t *sm, uint64_t smlen, const uint8_t *pk)
{
    // Also keeps the subtraction below from wrapping round.
    if (smlen < SPX_BYTES) {
        if (smlen)
            memset(m, 0, size_t(smlen));
        *mlen = 0;
        return -1;
    }
    uint64_t len = smlen - SPX_BYTES;
    if (sphincsplus_crypto_sign_verify(sm, SPX_BYTES, sm + SPX_BYTES, len, pk) != 0) {
        // Clears smlen bytes, not just the message length, so m must be as large as the whole
        // signed input.
        memset(m, 0, size_t(smlen));
        *mlen = 0;
        return -1;
    }
    // The message is released only after verification; memmove allows m and sm to overlap.
    if (len)
        memmove(m, sm + SPX_BYTES, size_t(len));
    *mlen = len;
    return 0;
}

}  // namespace zyr_sphincsplus
