// SPHINCS+ addresses, tweakable hash, PRFs, WOTS+, FORS and Merkle trees for the
// SHA2-128f-simple instance. The SHA-256 state pre-seeded with PK.seed || 48 zero
// bytes is copied, never changed, by every tweakable hash and PRF call.
#include "sdk/core/zyr_rand.h"
#include "sdk/crypto/sig/sphincsplus/spx_internal.h"
#include "sdk/crypto/sig/sphincsplus/spx_sha256.h"

#include <cerrno>
#include <cstring>

namespace zyr_sphincsplus {

// ---- addresses (byte offsets of the SHA-2 layout) ----

void SPX_set_layer_addr(uint8_t addr[SPX_ADDR_BYTES], uint32_t layer) { addr[0] = uint8_t(layer); }

// The tree number takes bytes 1 to 8, big-endian, right behind the layer byte.
void SPX_set_tree_addr(uint8_t addr[SPX_ADDR_BYTES], uint64_t tree) { SPX_ull_to_bytes(addr + 1, 8, tree); }

// Changes the type byte and nothing else. The fields of the previous use stay, so a caller that
// switches type must reset those that would differ.
void SPX_set_type(uint8_t addr[SPX_ADDR_BYTES], uint32_t type) { addr[9] = uint8_t(type); }

// The 9 bytes are layer and tree number; type, key pair and the later fields of out keep their
// values.
void SPX_copy_subtree_addr(uint8_t out[SPX_ADDR_BYTES], const uint8_t in[SPX_ADDR_BYTES]) { memcpy(out, in, 9); }

// One byte is enough, because a subtree has 8 leaves and the key pair number runs from 0 to 7.
void SPX_set_keypair_addr(uint8_t addr[SPX_ADDR_BYTES], uint32_t keypair) { addr[13] = uint8_t(keypair); }

// Takes layer, tree and key pair but not the type, so each caller sets the type itself.
void SPX_copy_keypair_addr(uint8_t out[SPX_ADDR_BYTES], const uint8_t in[SPX_ADDR_BYTES])
{
    memcpy(out, in, 9);
    out[13] = in[13];
}

void SPX_set_chain_addr(uint8_t addr[SPX_ADDR_BYTES], uint32_t chain) { addr[17] = uint8_t(chain); }

void SPX_set_hash_addr(uint8_t addr[SPX_ADDR_BYTES], uint32_t hash) { addr[21] = uint8_t(hash); }

// Shares byte 17 with the chain number, as the tree index below shares byte 21 with the hash
// number. An address is used either for chains or for tree nodes, and the type byte keeps the two
// apart.
void SPX_set_tree_height(uint8_t addr[SPX_ADDR_BYTES], uint32_t tree_height) { addr[17] = uint8_t(tree_height); }

// Four bytes are needed because FORS leaves are numbered across all trees: the highest is 33 * 64
// - 1 = 2111, stored as 00 00 08 3f.
void SPX_set_tree_index(uint8_t addr[SPX_ADDR_BYTES], uint32_t tree_index) { SPX_u32_to_bytes(addr + 18, tree_index); }

// ---- byte helpers ----

void SPX_ull_to_bytes(uint8_t *out, unsigned int outlen, unsigned long long in)
{
    // Fills from the last byte backwards; value bits beyond outlen bytes are dropped. The index is
    // signed so that the loop can end below zero.
    for (int i = int(outlen) - 1; i >= 0; i--) {
        out[i] = uint8_t(in & 0xff);
        in >>= 8;
    }
}

void SPX_u32_to_bytes(uint8_t *out, uint32_t in)
{
    out[0] = uint8_t(in >> 24); out[1] = uint8_t(in >> 16); out[2] = uint8_t(in >> 8); out[3] = uint8_t(in);
}

// inlen may be at most 8, the width of the result; zero bytes give 0.
unsigned long long SPX_bytes_to_ull(const uint8_t *in, unsigned int inlen)
{
    unsigned long long r = 0;
    for (unsigned int i = 0; i < inlen; i++)
        r |= (unsigned long long)in[i] << (8 * (inlen - 1 - i));
    return r;
}

// ---- hashing ----

void SPX_seed_state(spx_hash_ctx *ctx)
{
    // PK.seed is padded to a whole block so that its compression can be done once and shared by
    // later hashes. The state's byte count stands at 64 afterwards, which the padding of those
    // hashes has to include.
    uint8_t block[SPX_SHA256_BLOCK_BYTES] = {0};
    memcpy(block, ctx->pub_seed, SPX_N);
    sha256_inc_init(ctx->state_seeded);
    sha256_inc_blocks(ctx->state_seeded, block, 1);
}

void SPX_initialize_hash_function(spx_hash_ctx *ctx) { SPX_seed_state(ctx); }

// Hashes address and input behind the seeded block and keeps the first 16 digest bytes. inblocks
// may be at most 35, the size of buf. out may be the same buffer as in, since the input is copied
// first and the output written last; chains and tree nodes use this.
void SPX_thash(uint8_t *out, const uint8_t *in, unsigned int inblocks, const spx_hash_ctx *ctx,
               const uint8_t addr[SPX_ADDR_BYTES])
{
    // Largest input: the 35 WOTS+ chain ends (FORS roots are 33 blocks).
    uint8_t buf[SPX_ADDRC_BYTES + SPX_WOTS_LEN * SPX_N];
    uint8_t state[SPX_SHA256_STATE_BYTES];
    uint8_t digest[SPX_SHA256_OUTPUT_BYTES];
    memcpy(buf, addr, SPX_ADDRC_BYTES);
    memcpy(buf + SPX_ADDRC_BYTES, in, size_t(inblocks) * SPX_N);
    // The whole 40 bytes are copied, count included, because finalizing destroys the state it
    // works on.
    memcpy(state, ctx->state_seeded, sizeof(state));
    sha256_inc_finalize(digest, state, buf, SPX_ADDRC_BYTES + size_t(inblocks) * SPX_N);
    memcpy(out, digest, SPX_N);
}

void SPX_short_hash_x2(uint8_t *out_a, uint8_t *out_b, const spx_hash_ctx *ctx, const uint8_t *in_a,
                       const uint8_t *in_b)
{
    // After the seeded block the input fits one block with its padding: 0x80, zeros, and the
    // message's length in bits (the seeded block's 64 bytes and these) at the end.
    constexpr size_t len = SPX_ADDRC_BYTES + SPX_N;
    // (64 + 38) * 8 = 816, or 0x0330, so the last two bytes of each block become 03 30.
    constexpr uint64_t bits = uint64_t(SPX_SHA256_BLOCK_BYTES + len) * 8;
    static_assert(len + 9 <= SPX_SHA256_BLOCK_BYTES, "one block with its padding");
    uint8_t block[2][SPX_SHA256_BLOCK_BYTES] = {};
    uint8_t state[2][SPX_SHA256_OUTPUT_BYTES];
    const uint8_t *in[2] = {in_a, in_b};
    for (int l = 0; l < 2; l++) {
        memcpy(block[l], in[l], len);
        block[l][len] = 0x80;
        for (int i = 0; i < 8; i++)
            block[l][SPX_SHA256_BLOCK_BYTES - 1 - i] = uint8_t(bits >> (8 * i));
        // Just the chaining words are copied; the byte count is not needed, as the padding is
        // written here with a fixed length.
        memcpy(state[l], ctx->state_seeded, SPX_SHA256_OUTPUT_BYTES);
    }
    crypto_hashblock_sha256_x2(state[0], state[1], block[0], block[1]);
    // Outputs are written after both hashes are done, so they may overlap the inputs.
    memcpy(out_a, state[0], SPX_N);
    memcpy(out_b, state[1], SPX_N);
}

// The same hash as SPX_thash over one value, with the secret seed as that value. Only the address
// type separates the two uses, so addr must carry a PRF type.
void SPX_prf_addr(uint8_t *out, const spx_hash_ctx *ctx, const uint8_t addr[SPX_ADDR_BYTES])
{
    uint8_t buf[SPX_ADDRC_BYTES + SPX_N];
    uint8_t state[SPX_SHA256_STATE_BYTES];
    uint8_t digest[SPX_SHA256_OUTPUT_BYTES];
    memcpy(buf, addr, SPX_ADDRC_BYTES);
    memcpy(buf + SPX_ADDRC_BYTES, ctx->sk_seed, SPX_N);
    memcpy(state, ctx->state_seeded, sizeof(state));
    sha256_inc_finalize(digest, state, buf, sizeof(buf));
    memcpy(out, digest, SPX_N);
}

void SPX_gen_message_random(uint8_t *R, const uint8_t *sk_prf, const uint8_t *optrand,
                            const uint8_t *m, unsigned long long mlen)
{
    uint8_t mac[SPX_SHA256_OUTPUT_BYTES];
    // The secret PRF key is the HMAC key, and the message is optrand followed by m.
    SPX_hmac_sha256(mac, sk_prf, SPX_N, optrand, SPX_N, m, size_t(mlen));
    memcpy(R, mac, SPX_N);
}

void SPX_hash_message(uint8_t *digest, uint64_t *tree, uint32_t *leaf_idx, const uint8_t *R,
                      const uint8_t *pk, const uint8_t *m, unsigned long long mlen)
{
    // inner = SHA-256(R || PK.seed || PK.root || M); the first block takes 16 message bytes.
    uint8_t seed[2 * SPX_N + SPX_SHA256_OUTPUT_BYTES];
    uint8_t state[SPX_SHA256_STATE_BYTES];
    uint8_t block[SPX_SHA256_BLOCK_BYTES];
    sha256_inc_init(state);
    memcpy(block, R, SPX_N);
    memcpy(block + SPX_N, pk, SPX_PK_BYTES);
    // 64 - 16 - 32 = 16 message bytes fit behind R and the public key. A message of exactly 16
    // bytes takes the else branch and finalizes with nothing left over.
    const size_t first = SPX_SHA256_BLOCK_BYTES - SPX_N - SPX_PK_BYTES;
    if (mlen < first) {
        if (mlen)
            memcpy(block + SPX_N + SPX_PK_BYTES, m, size_t(mlen));
        sha256_inc_finalize(seed + 2 * SPX_N, state, block, SPX_N + SPX_PK_BYTES + size_t(mlen));
    } else {
        memcpy(block + SPX_N + SPX_PK_BYTES, m, first);
        sha256_inc_blocks(state, block, 1);
        sha256_inc_finalize(seed + 2 * SPX_N, state, m + first, size_t(mlen) - first);
    }
    // The MGF1 seed is R, PK.seed and the inner digest, 64 bytes in all; PK.root enters through
    // the inner digest alone.
    memcpy(seed, R, SPX_N);
    memcpy(seed + SPX_N, pk, SPX_N);

    // The 34 bytes are 25 for the FORS indices, 8 for the tree number and 1 for the leaf. The
    // masks below cut these to 63 and 3 bits, together the full height of 66.
    uint8_t buf[SPX_DGST_BYTES];
    SPX_mgf1_256(buf, SPX_DGST_BYTES, seed, sizeof(seed));
    memcpy(digest, buf, SPX_FORS_MSG_BYTES);
    *tree = SPX_bytes_to_ull(buf + SPX_FORS_MSG_BYTES, SPX_TREE_BYTES) & (~0ULL >> (64 - SPX_TREE_BITS));
    *leaf_idx = uint32_t(SPX_bytes_to_ull(buf + SPX_FORS_MSG_BYTES + SPX_TREE_BYTES, SPX_LEAF_BYTES))
                & ((1u << SPX_LEAF_BITS) - 1);
}

// ---- WOTS+ ----

namespace {

// Splits bytes into 4-bit digits, high half first: 0xa7 gives 10, then 7. The input must hold
// out_len / 2 bytes, rounded up.
void s_base_w(unsigned int *output, int out_len, const uint8_t *input)
{
    int in = 0, bits = 0;
    uint8_t total = 0;
    for (int consumed = 0; consumed < out_len; consumed++) {
        if (bits == 0) {
            total = input[in++];
            bits += 8;
        }
        bits -= SPX_WOTS_LOGW;
        output[consumed] = (total >> bits) & (SPX_WOTS_W - 1);
    }
}

// Moves a chain value on from position start by steps hashes; zero steps just copies it. The
// caller sets type, key pair and chain number in addr beforehand, and the hash number changes here
// with each step.
void s_gen_chain(uint8_t *out, const uint8_t *in, unsigned int start, unsigned int steps,
                 const spx_hash_ctx *ctx, uint8_t addr[SPX_ADDR_BYTES])
{
    memcpy(out, in, SPX_N);
    for (unsigned int i = start; i < start + steps && i < SPX_WOTS_W; i++) {
        SPX_set_hash_addr(addr, i);
        SPX_thash(out, out, 1, ctx, addr);
    }
}

} // namespace

// Turns a 16-byte message into 35 chain positions: 32 message digits and 3 checksum digits.
// Raising a message digit lowers the checksum, so a signature cannot be carried over to another
// message just by hashing its chains further.
void SPX_chain_lengths(unsigned int *lengths, const uint8_t *msg)
{
    s_base_w(lengths, SPX_WOTS_LEN1, msg);
    unsigned int csum = 0;
    for (int i = 0; i < SPX_WOTS_LEN1; i++)
        csum += SPX_WOTS_W - 1 - lengths[i];
    // The checksum has 12 bits and s_base_w reads from the top of a byte, so it is shifted left by
    // 4 to fill two bytes. The largest sum, 32 * 15 = 480, becomes 0x1e00 and gives the digits 1,
    // 14 and 0.
    csum <<= (8 - ((SPX_WOTS_LEN2 * SPX_WOTS_LOGW) % 8)) % 8;
    uint8_t csum_bytes[(SPX_WOTS_LEN2 * SPX_WOTS_LOGW + 7) / 8];
    SPX_ull_to_bytes(csum_bytes, sizeof(csum_bytes), csum);
    s_base_w(lengths + SPX_WOTS_LEN1, SPX_WOTS_LEN2, csum_bytes);
}

// Completes each chain from the signed position to position 15. pk receives the 35 chain ends, 560
// bytes, not yet compressed to a leaf. addr must already have the WOTS type, layer, tree and key
// pair; its chain and hash fields are overwritten.
void SPX_wots_pk_from_sig(uint8_t *pk, const uint8_t *sig, const uint8_t *msg, const spx_hash_ctx *ctx,
                          uint8_t addr[SPX_ADDR_BYTES])
{
    unsigned int lengths[SPX_WOTS_LEN];
    SPX_chain_lengths(lengths, msg);
    for (int i = 0; i < SPX_WOTS_LEN; i++) {
        SPX_set_chain_addr(addr, uint32_t(i));
        // For a digit of 5 the signature holds the value after 5 hashes, so steps 5 to 14 are
        // still to run, ten in all.
        s_gen_chain(pk + i * SPX_N, sig + i * SPX_N, lengths[i], SPX_WOTS_W - 1 - lengths[i], ctx, addr);
    }
}

// Builds one leaf by running its 35 chains from their secret starts to their ends and hashing the
// ends together. If this is the signing leaf, the signature values are picked up on the way, so
// signing needs no second pass over the chains.
void SPX_wots_gen_leafx1(uint8_t *dest, const spx_hash_ctx *ctx, uint32_t leaf_idx, void *v_info)
{
    spx_leaf_info *info = static_cast<spx_leaf_info *>(v_info);
    uint8_t pk_buffer[SPX_WOTS_BYTES];
    // A leaf that does not sign never matches a step (mask all ones).
    uint32_t mask = leaf_idx == info->wots_sign_leaf ? 0 : ~0u;

    SPX_set_keypair_addr(info->leaf_addr, leaf_idx);
    SPX_set_keypair_addr(info->pk_addr, leaf_idx);
    // Two chains at a time, step by step, each step's two hashes in one two-lane call (the
    // last, odd chain runs beside a copy of itself whose result is dropped). Every hash input
    // is the 22 hashed address bytes and 16 bytes: the secret seed for the chain's start, the
    // chain's value for a step.
    uint8_t in[2][SPX_ADDRC_BYTES + SPX_N];
    uint8_t spare[SPX_N];
    for (int i = 0; i < SPX_WOTS_LEN; i += 2) {
        const int lanes = i + 1 < SPX_WOTS_LEN ? 2 : 1;
        uint8_t *value[2] = {pk_buffer + i * SPX_N, lanes == 2 ? pk_buffer + (i + 1) * SPX_N : spare};
        // k never exceeds 15, so an entry of ~0 matches no step. That holds for leaves that do not
        // sign and for the spare lane.
        uint32_t wots_k[2] = {info->wots_steps[i] | mask, lanes == 2 ? (info->wots_steps[i + 1] | mask) : ~0u};
        // The previous pair of chains left the hash number at 14; the secret starts are derived
        // with 0.
        SPX_set_hash_addr(info->leaf_addr, 0);
        SPX_set_type(info->leaf_addr, SPX_ADDR_TYPE_WOTSPRF);
        for (int l = 0; l < 2; l++) {
            SPX_set_chain_addr(info->leaf_addr, uint32_t(i + (l < lanes ? l : 0)));
            memcpy(in[l], info->leaf_addr, SPX_ADDRC_BYTES);
            memcpy(in[l] + SPX_ADDRC_BYTES, ctx->sk_seed, SPX_N);
        }
        SPX_short_hash_x2(value[0], value[1], ctx, in[0], in[1]);
        SPX_set_type(info->leaf_addr, SPX_ADDR_TYPE_WOTS);
        // value holds the chain after k hashes at this point. The copy is made before the exit
        // test so that a digit of 15, the finished chain end, is still copied.
        for (uint32_t k = 0;; k++) {
            for (int l = 0; l < lanes; l++)
                if (k == wots_k[l])
                    memcpy(info->wots_sig + (i + l) * SPX_N, value[l], SPX_N);
            if (k == SPX_WOTS_W - 1)
                break;
            // Step k is hashed under number k, the same numbering s_gen_chain uses; otherwise
            // verification would reach other chain ends.
            SPX_set_hash_addr(info->leaf_addr, k);
            for (int l = 0; l < 2; l++) {
                SPX_set_chain_addr(info->leaf_addr, uint32_t(i + (l < lanes ? l : 0)));
                memcpy(in[l], info->leaf_addr, SPX_ADDRC_BYTES);
                // The inputs are copies, so the hash below can write its results back over the
                // chain values.
                memcpy(in[l] + SPX_ADDRC_BYTES, l < lanes ? value[l] : value[0], SPX_N);
            }
            SPX_short_hash_x2(value[0], value[1], ctx, in[0], in[1]);
        }
    }
    // The leaf is a hash of all chain ends under pk_addr, a separate address with its own type.
    SPX_thash(dest, pk_buffer, SPX_WOTS_LEN, ctx, info->pk_addr);
}

// ---- FORS ----

void SPX_fors_message_to_indices(uint32_t *indices, const uint8_t *m)
{
    // Index bits are read least significant bit first, both within the index and within each byte.
    unsigned int offset = 0;
    // 33 indices of 6 bits use 198 of the 200 message bits; the last two are ignored. Index 1, for
    // example, takes bits 6 and 7 of m[0] as its low bits and bits 0 to 3 of m[1] above them.
    for (int i = 0; i < SPX_FORS_TREES; i++) {
        indices[i] = 0;
        for (int j = 0; j < SPX_FORS_HEIGHT; j++) {
            indices[i] ^= uint32_t((m[offset >> 3] >> (offset & 7)) & 1) << j;
            offset++;
        }
    }
}

// The leaf callback for SPX_treehashx1. It derives the secret value under the PRF type, then
// hashes it under the tree type, as SPX_fors_pk_from_sig does with a revealed value. addr_idx
// counts across all trees, so no two leaves share an address.
void fors_gen_leafx1(uint8_t *leaf, const spx_hash_ctx *ctx, uint32_t addr_idx, void *info)
{
    uint8_t *fors_leaf_addr = static_cast<uint8_t *>(info);
    SPX_set_tree_index(fors_leaf_addr, addr_idx);
    SPX_set_type(fors_leaf_addr, SPX_ADDR_TYPE_FORSPRF);
    SPX_prf_addr(leaf, ctx, fors_leaf_addr);
    SPX_set_type(fors_leaf_addr, SPX_ADDR_TYPE_FORSTREE);
    SPX_thash(leaf, leaf, 1, ctx, fors_leaf_addr);
}

void SPX_fors_sign(uint8_t *sig, uint8_t *pk, const uint8_t *m, const spx_hash_ctx *ctx,
                   const uint8_t fors_addr[SPX_ADDR_BYTES])
{
    uint32_t indices[SPX_FORS_TREES];
    uint8_t roots[SPX_FORS_TREES * SPX_N];
    uint8_t fors_tree_addr[SPX_ADDR_BYTES] = {0};
    // Leaves have an address of their own because SPX_treehashx1 makes them in between node
    // hashes. Its node address must keep the tree type, and the leaf address must keep height 0.
    uint8_t fors_leaf_addr[SPX_ADDR_BYTES] = {0};
    uint8_t fors_pk_addr[SPX_ADDR_BYTES] = {0};

    SPX_copy_keypair_addr(fors_tree_addr, fors_addr);
    SPX_copy_keypair_addr(fors_leaf_addr, fors_addr);
    SPX_copy_keypair_addr(fors_pk_addr, fors_addr);
    SPX_set_type(fors_pk_addr, SPX_ADDR_TYPE_FORSPK);

    SPX_fors_message_to_indices(indices, m);
    for (int i = 0; i < SPX_FORS_TREES; i++) {
        // Each tree's 64 leaves follow those of the tree before it: tree 2 starts at 128.
        uint32_t idx_offset = uint32_t(i) * (1u << SPX_FORS_HEIGHT);
        // Building the previous tree left the height at 6; the secret value belongs to height 0.
        SPX_set_tree_height(fors_tree_addr, 0);
        SPX_set_tree_index(fors_tree_addr, indices[i] + idx_offset);
        SPX_set_type(fors_tree_addr, SPX_ADDR_TYPE_FORSPRF);
        // The selected secret value is put into the signature, followed by its 6 path nodes: 112
        // bytes a tree, 3696 for all 33.
        SPX_prf_addr(sig, ctx, fors_tree_addr);
        SPX_set_type(fors_tree_addr, SPX_ADDR_TYPE_FORSTREE);
        sig += SPX_N;
        SPX_treehashx1(roots + i * SPX_N, sig, ctx, indices[i], idx_offset, SPX_FORS_HEIGHT, fors_gen_leafx1,
                       fors_tree_addr, fors_leaf_addr);
        sig += SPX_N * SPX_FORS_HEIGHT;
    }
    SPX_thash(pk, roots, SPX_FORS_TREES, ctx, fors_pk_addr);
}

// Rebuilds the FORS public key from the revealed values and their paths. It reports no error
// itself: a signature that does not fit the message yields a different key, which shows only when
// the result is compared further up.
void SPX_fors_pk_from_sig(uint8_t *pk, const uint8_t *sig, const uint8_t *m, const spx_hash_ctx *ctx,
                          const uint8_t fors_addr[SPX_ADDR_BYTES])
{
    uint32_t indices[SPX_FORS_TREES];
    uint8_t roots[SPX_FORS_TREES * SPX_N];
    uint8_t leaf[SPX_N];
    uint8_t fors_tree_addr[SPX_ADDR_BYTES] = {0};
    uint8_t fors_pk_addr[SPX_ADDR_BYTES] = {0};

    SPX_copy_keypair_addr(fors_tree_addr, fors_addr);
    SPX_copy_keypair_addr(fors_pk_addr, fors_addr);
    SPX_set_type(fors_tree_addr, SPX_ADDR_TYPE_FORSTREE);
    SPX_set_type(fors_pk_addr, SPX_ADDR_TYPE_FORSPK);

    SPX_fors_message_to_indices(indices, m);
    for (int i = 0; i < SPX_FORS_TREES; i++) {
        uint32_t idx_offset = uint32_t(i) * (1u << SPX_FORS_HEIGHT);
        SPX_set_tree_height(fors_tree_addr, 0);
        SPX_set_tree_index(fors_tree_addr, indices[i] + idx_offset);
        // The revealed value is hashed at height 0 to get the leaf, under the same address
        // fors_gen_leafx1 uses for it.
        SPX_thash(leaf, sig, 1, ctx, fors_tree_addr);
        sig += SPX_N;
        SPX_compute_root(roots + i * SPX_N, leaf, indices[i], idx_offset, sig, SPX_FORS_HEIGHT, ctx, fors_tree_addr);
        sig += SPX_N * SPX_FORS_HEIGHT;
    }
    SPX_thash(pk, roots, SPX_FORS_TREES, ctx, fors_pk_addr);
}

// ---- Merkle trees ----

void SPX_treehashx1(uint8_t *root, uint8_t *auth_path, const spx_hash_ctx *ctx, uint32_t leaf_idx,
                    uint32_t idx_offset, uint32_t tree_height, spx_gen_leaf_fn gen_leaf,
                    uint8_t tree_addr[SPX_ADDR_BYTES], void *info)
{
    // Heights here are 3 (subtrees) or 6 (FORS trees).
    uint8_t stack[SPX_FORS_HEIGHT * SPX_N];
    // The index of the last leaf: 7 in a subtree, 63 in a FORS tree.
    const uint32_t max_idx = (1u << tree_height) - 1;
    for (uint32_t idx = 0;; idx++) {
        uint8_t current[2 * SPX_N];
        // The newest node is kept in the right half of current, so a waiting left sibling can be
        // put in front of it and both hashed as one 32-byte input.
        gen_leaf(current + SPX_N, ctx, idx + idx_offset, info);

        uint32_t internal_idx_offset = idx_offset;
        uint32_t internal_idx = idx;
        uint32_t internal_leaf = leaf_idx;
        uint32_t h;
        // Climbs as long as the new node completes a pair. In a tree of 8, leaf 5 joins leaf 4
        // into node 2 of height 1, which is a left child and waits at stack[1]. Leaf 7 later joins
        // 6, then that node, then the left half of the tree, and reaches the root.
        for (h = 0;; h++, internal_idx >>= 1, internal_leaf >>= 1) {
            if (h == tree_height) {
                memcpy(root, current + SPX_N, SPX_N);
                return;
            }
            // Two nodes are siblings when their indices differ in the lowest bit alone, so this
            // saves the neighbour of each node on the signing leaf's way up. With leaf_idx ~0 it
            // never matches and auth_path is left unwritten.
            if ((internal_idx ^ internal_leaf) == 0x01)
                memcpy(auth_path + h * SPX_N, current + SPX_N, SPX_N);
            // A left child waits on the stack for its sibling, unless it is the last leaf.
            if ((internal_idx & 1) == 0 && idx < max_idx)
                break;
            // Node numbers halve at each level, and the offset with them: FORS tree 2 starts at
            // 128 among the leaves and at 64 at height 1.
            internal_idx_offset >>= 1;
            SPX_set_tree_height(tree_addr, h + 1);
            SPX_set_tree_index(tree_addr, internal_idx / 2 + internal_idx_offset);
            memcpy(current, stack + h * SPX_N, SPX_N);
            SPX_thash(current + SPX_N, current, 2, ctx, tree_addr);
        }
        // One slot for each height is enough, as a left node is consumed by its sibling before the
        // next left node of that height appears.
        memcpy(stack + h * SPX_N, current + SPX_N, SPX_N);
    }
}

// Climbs from a leaf to the root using one sibling per level. tree_height must be at least 1, and
// auth_path must hold that many nodes. The node addresses have to match those of SPX_treehashx1,
// or the root comes out different.
void SPX_compute_root(uint8_t *root, const uint8_t *leaf, uint32_t leaf_idx, uint32_t idx_offset,
                      const uint8_t *auth_path, uint32_t tree_height, const spx_hash_ctx *ctx,
                      uint8_t addr[SPX_ADDR_BYTES])
{
    uint8_t buffer[2 * SPX_N];
    // An odd index is a right child, so its sibling goes in front. Leaf 5 of 8 goes right; its
    // parent, node 2, goes left; the next, node 1, goes right.
    if (leaf_idx & 1) {
        memcpy(buffer + SPX_N, leaf, SPX_N);
        memcpy(buffer, auth_path, SPX_N);
    } else {
        memcpy(buffer, leaf, SPX_N);
        memcpy(buffer + SPX_N, auth_path, SPX_N);
    }
    auth_path += SPX_N;
    for (uint32_t i = 0; i + 1 < tree_height; i++) {
        leaf_idx >>= 1;
        idx_offset >>= 1;
        SPX_set_tree_height(addr, i + 1);
        SPX_set_tree_index(addr, leaf_idx + idx_offset);
        // The parity of the new node decides which half it is written to, and the next sibling
        // fills the other half.
        if (leaf_idx & 1) {
            SPX_thash(buffer + SPX_N, buffer, 2, ctx, addr);
            memcpy(buffer, auth_path, SPX_N);
        } else {
            SPX_thash(buffer, buffer, 2, ctx, addr);
            memcpy(buffer + SPX_N, auth_path, SPX_N);
        }
        auth_path += SPX_N;
    }
    // The top hash stands outside the loop because its result goes to root and no further sibling
    // is read.
    leaf_idx >>= 1;
    idx_offset >>= 1;
    SPX_set_tree_height(addr, tree_height);
    SPX_set_tree_index(addr, leaf_idx + idx_offset);
    SPX_thash(root, buffer, 2, ctx, addr);
}

// Signs the 16 bytes in root with leaf idx_leaf and replaces them with the root of the subtree.
// sig receives 560 bytes of chain values and 3 path nodes, 608 in all. Both addresses must already
// name the layer and tree.
void SPX_merkle_sign(uint8_t *sig, uint8_t *root, const spx_hash_ctx *ctx, uint8_t wots_addr[SPX_ADDR_BYTES],
                     uint8_t tree_addr[SPX_ADDR_BYTES], uint32_t idx_leaf)
{
    uint8_t *auth_path = sig + SPX_WOTS_BYTES;
    unsigned int steps[SPX_WOTS_LEN];
    spx_leaf_info info = {};
    info.wots_sig = sig;
    // The digits must be taken from root before the tree is built, since SPX_treehashx1 writes the
    // new root to the same buffer.
    SPX_chain_lengths(steps, root);
    info.wots_steps = steps;

    SPX_set_type(tree_addr, SPX_ADDR_TYPE_HASHTREE);
    SPX_set_type(info.pk_addr, SPX_ADDR_TYPE_WOTSPK);
    SPX_copy_subtree_addr(info.leaf_addr, wots_addr);
    SPX_copy_subtree_addr(info.pk_addr, wots_addr);
    info.wots_sign_leaf = idx_leaf;

    // The offset is 0 because leaves are numbered afresh in each subtree; the tree number in the
    // address tells subtrees apart.
    SPX_treehashx1(root, auth_path, ctx, idx_leaf, 0, SPX_TREE_HEIGHT, SPX_wots_gen_leafx1, tree_addr, &info);
}

void SPX_merkle_gen_root(uint8_t *root, const spx_hash_ctx *ctx)
{
    // Room for a WOTS+ signature and a path that are computed but not kept.
    uint8_t scratch[SPX_WOTS_BYTES + SPX_TREE_HEIGHT * SPX_N];
    uint8_t top_tree_addr[SPX_ADDR_BYTES] = {0};
    uint8_t wots_addr[SPX_ADDR_BYTES] = {0};
    // The top layer is number 21 and has a single tree, number 0, which the zeroed addresses
    // already name.
    SPX_set_layer_addr(top_tree_addr, SPX_D - 1);
    SPX_set_layer_addr(wots_addr, SPX_D - 1);
    memset(root, 0, SPX_N); // read as the "message" of a leaf that never signs
    // No leaf has index ~0, so all 8 leaves are built without signing, and root ends up as the
    // root of the top tree.
    SPX_merkle_sign(scratch, root, ctx, wots_addr, top_tree_addr, ~0u);
}

// ---- system random source ----

void SPX_randombytes(uint8_t *x, unsigned long long xlen)
{
    // Draw into a scratch area first, so a failure leaves the caller's buffer untouched.
    while (xlen > 0) {
        uint8_t chunk[256];
        // At most 256 bytes are drawn at a time, so the cast to the 32-bit count below loses
        // nothing.
        size_t want = xlen < sizeof(chunk) ? size_t(xlen) : sizeof(chunk);
        if (randombytes(chunk, (uint32_t)want) != 0)
            return;
        memcpy(x, chunk, want);
        x += want;
        xlen -= want;
    }
}

}  // namespace zyr_sphincsplus
