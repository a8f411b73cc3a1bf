// Building blocks of the SPHINCS+ primitive (version 3.1, SHA2-128f "simple"):
// hash addresses, the tweakable hash and PRFs over a SHA-256 state pre-seeded with
// PK.seed, WOTS+, FORS and the Merkle tree hash. Everything is sized for that one
// instance. All routines are reentrant; contexts and buffers belong to the caller.
#pragma once

#include <cstddef>
#include <cstdint>

#define SPX_N 16
#define SPX_FULL_HEIGHT 66
#define SPX_D 22
#define SPX_TREE_HEIGHT 3
#define SPX_FORS_HEIGHT 6
#define SPX_FORS_TREES 33
#define SPX_WOTS_W 16
#define SPX_WOTS_LOGW 4
#define SPX_WOTS_LEN1 32
#define SPX_WOTS_LEN2 3
#define SPX_WOTS_LEN 35
#define SPX_WOTS_BYTES (SPX_WOTS_LEN * SPX_N)
#define SPX_FORS_MSG_BYTES 25
#define SPX_FORS_BYTES ((SPX_FORS_HEIGHT + 1) * SPX_FORS_TREES * SPX_N)
#define SPX_TREE_BITS 63
#define SPX_TREE_BYTES 8
#define SPX_LEAF_BITS 3
#define SPX_LEAF_BYTES 1
#define SPX_DGST_BYTES (SPX_FORS_MSG_BYTES + SPX_TREE_BYTES + SPX_LEAF_BYTES)
#define SPX_BYTES (SPX_N + SPX_FORS_BYTES + SPX_D * SPX_WOTS_BYTES + SPX_FULL_HEIGHT * SPX_N)
#define SPX_PK_BYTES (2 * SPX_N)
#define SPX_SK_BYTES (2 * SPX_N + SPX_PK_BYTES)
#define SPX_SEED_BYTES (3 * SPX_N)
#define SPX_ADDR_BYTES 32
#define SPX_ADDRC_BYTES 22

// Address types (byte 9 of a hash address).
#define SPX_ADDR_TYPE_WOTS 0
#define SPX_ADDR_TYPE_WOTSPK 1
#define SPX_ADDR_TYPE_HASHTREE 2
#define SPX_ADDR_TYPE_FORSTREE 3
#define SPX_ADDR_TYPE_FORSPK 4
#define SPX_ADDR_TYPE_WOTSPRF 5
#define SPX_ADDR_TYPE_FORSPRF 6

struct spx_hash_ctx {
    uint8_t pub_seed[SPX_N];
    uint8_t sk_seed[SPX_N];
    uint8_t state_seeded[40];
};

namespace zyr_sphincsplus {
// Hash addresses: 32 bytes, of which the first 22 are hashed.
void SPX_set_layer_addr(uint8_t addr[SPX_ADDR_BYTES], uint32_t layer);
void SPX_set_tree_addr(uint8_t addr[SPX_ADDR_BYTES], uint64_t tree);
void SPX_set_type(uint8_t addr[SPX_ADDR_BYTES], uint32_t type);
void SPX_copy_subtree_addr(uint8_t out[SPX_ADDR_BYTES], const uint8_t in[SPX_ADDR_BYTES]);
void SPX_set_keypair_addr(uint8_t addr[SPX_ADDR_BYTES], uint32_t keypair);
void SPX_copy_keypair_addr(uint8_t out[SPX_ADDR_BYTES], const uint8_t in[SPX_ADDR_BYTES]);
void SPX_set_chain_addr(uint8_t addr[SPX_ADDR_BYTES], uint32_t chain);
void SPX_set_hash_addr(uint8_t addr[SPX_ADDR_BYTES], uint32_t hash);
void SPX_set_tree_height(uint8_t addr[SPX_ADDR_BYTES], uint32_t tree_height);
void SPX_set_tree_index(uint8_t addr[SPX_ADDR_BYTES], uint32_t tree_index);

// Byte helpers (big-endian).
void SPX_ull_to_bytes(uint8_t *out, unsigned int outlen, unsigned long long in);
void SPX_u32_to_bytes(uint8_t *out, uint32_t in);
unsigned long long SPX_bytes_to_ull(const uint8_t *in, unsigned int inlen);

// Hashing.
void SPX_seed_state(spx_hash_ctx *ctx);
void SPX_initialize_hash_function(spx_hash_ctx *ctx);
void SPX_thash(uint8_t *out, const uint8_t *in, unsigned int inblocks, const spx_hash_ctx *ctx,
               const uint8_t addr[SPX_ADDR_BYTES]);
// SHA-256 over the seeded state of two inputs of SPX_ADDRC_BYTES + SPX_N bytes each (a
// hashed address and one value: the PRF's and a WOTS+ chain step's form), the first SPX_N
// bytes of each digest; the two compressions side by side where the processor allows.
void SPX_short_hash_x2(uint8_t *out_a, uint8_t *out_b, const spx_hash_ctx *ctx, const uint8_t *in_a,
                       const uint8_t *in_b);
void SPX_prf_addr(uint8_t *out, const spx_hash_ctx *ctx, const uint8_t addr[SPX_ADDR_BYTES]);
void SPX_gen_message_random(uint8_t *R, const uint8_t *sk_prf, const uint8_t *optrand,
                            const uint8_t *m, unsigned long long mlen);
void SPX_hash_message(uint8_t *digest, uint64_t *tree, uint32_t *leaf_idx, const uint8_t *R,
                      const uint8_t *pk, const uint8_t *m, unsigned long long mlen);

// WOTS+.
void SPX_chain_lengths(unsigned int *lengths, const uint8_t *msg);
void SPX_wots_pk_from_sig(uint8_t *pk, const uint8_t *sig, const uint8_t *msg, const spx_hash_ctx *ctx,
                          uint8_t addr[SPX_ADDR_BYTES]);

struct spx_leaf_info {
    uint8_t *wots_sig;
    uint32_t wots_sign_leaf; // ~0 when no leaf signs
    const unsigned int *wots_steps;
    uint8_t leaf_addr[SPX_ADDR_BYTES];
    uint8_t pk_addr[SPX_ADDR_BYTES];
};
void SPX_wots_gen_leafx1(uint8_t *dest, const spx_hash_ctx *ctx, uint32_t leaf_idx, void *info);

// FORS.
void SPX_fors_message_to_indices(uint32_t *indices, const uint8_t *m);
void fors_gen_leafx1(uint8_t *leaf, const spx_hash_ctx *ctx, uint32_t addr_idx, void *info);
void SPX_fors_sign(uint8_t *sig, uint8_t *pk, const uint8_t *m, const spx_hash_ctx *ctx,
                   const uint8_t fors_addr[SPX_ADDR_BYTES]);
void SPX_fors_pk_from_sig(uint8_t *pk, const uint8_t *sig, const uint8_t *m, const spx_hash_ctx *ctx,
                          const uint8_t fors_addr[SPX_ADDR_BYTES]);

// Merkle trees.
typedef void (*spx_gen_leaf_fn)(uint8_t *dest, const spx_hash_ctx *ctx, uint32_t idx, void *info);
void SPX_treehashx1(uint8_t *root, uint8_t *auth_path, const spx_hash_ctx *ctx, uint32_t leaf_idx,
                    uint32_t idx_offset, uint32_t tree_height, spx_gen_leaf_fn gen_leaf,
                    uint8_t tree_addr[SPX_ADDR_BYTES], void *info);
void SPX_compute_root(uint8_t *root, const uint8_t *leaf, uint32_t leaf_idx, uint32_t idx_offset,
                      const uint8_t *auth_path, uint32_t tree_height, const spx_hash_ctx *ctx,
                      uint8_t addr[SPX_ADDR_BYTES]);
void SPX_merkle_sign(uint8_t *sig, uint8_t *root, const spx_hash_ctx *ctx, uint8_t wots_addr[SPX_ADDR_BYTES],
                     uint8_t tree_addr[SPX_ADDR_BYTES], uint32_t idx_leaf);
void SPX_merkle_gen_root(uint8_t *root, const spx_hash_ctx *ctx);

// The system's random source; on failure the buffer is left as it was.
void SPX_randombytes(uint8_t *x, unsigned long long xlen);
}  // namespace zyr_sphincsplus
using namespace zyr_sphincsplus;
