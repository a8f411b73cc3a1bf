// SPHINCS+ signatures, version 3.1, SHA2-128f "simple": the primitive behind the
// SIG_SPHINCSPLUS key type. Keys and signatures carry a 73-byte parameter record
// naming one of eighteen built-in configurations; records are validated against the
// table, but every computation uses the one built instance (configuration 7).
// No state: every function is reentrant.
#pragma once

#include <cstddef>
#include <cstdint>

#pragma pack(push, 1)
typedef struct sphincsplus_params {
    uint32_t config;
    uint32_t spx_n;
    uint32_t spx_full_height;
    uint32_t spx_d;
    uint32_t spx_fors_height;
    uint32_t spx_fors_trees;
    uint32_t spx_wots_w;
    uint32_t spx_addr_bytes;
    uint8_t spx_sha512;
    uint32_t spx_offset_layer;
    uint32_t spx_offset_tree;
    uint32_t spx_offset_type;
    uint32_t spx_offset_kp_addr2;
    uint32_t spx_offset_kp_addr1;
    uint32_t spx_offset_chain_addr;
    uint32_t spx_offset_hash_addr;
    uint32_t spx_offset_tree_hgt;
    uint32_t spx_offset_tree_index;
    uint32_t reserved;
} sphincsplus_params_t;
#pragma pack(pop)

static_assert(sizeof(sphincsplus_params_t) == 73, "the parameter record is a 73-byte wire format");

#define SPHINCSPLUS_CONFIG_DEFAULT 7
#define SPHINCSPLUS_CONFIG_MAX 18

namespace zyr_sphincsplus {
int sphincsplus_get_params(uint32_t config, sphincsplus_params_t *params);
int sphincsplus_set_config(uint32_t config);
int sphincsplus_set_params(const sphincsplus_params_t *params);
int sphincsplus_check_params(const sphincsplus_params_t *params);

uint64_t sphincsplus_crypto_sign_seedbytes(void);
uint64_t sphincsplus_crypto_sign_secretkeybytes(void);
uint64_t sphincsplus_crypto_sign_publickeybytes(void);
uint64_t sphincsplus_crypto_sign_bytes(void);

int sphincsplus_crypto_sign_seed_keypair(uint8_t *pk, uint8_t *sk, const uint8_t *seed);
int sphincsplus_crypto_sign_signature(uint8_t *sig, uint64_t *siglen, const uint8_t *m, uint64_t mlen,
                                      const uint8_t *sk);
int sphincsplus_crypto_sign_verify(const uint8_t *sig, uint64_t siglen, const uint8_t *m, uint64_t mlen,
                                   const uint8_t *pk);
int sphincsplus_crypto_sign(uint8_t *sm, uint64_t *smlen, const uint8_t *m, uint64_t mlen, const uint8_t *sk);
int sphincsplus_crypto_sign_open(uint8_t *m, uint64_t *mlen, const uint8_t *sm, uint64_t smlen, const uint8_t *pk);

// Signing with a caller-given 16-byte optrand instead of a fresh random one: the
// signature is then a pure function of key, message and optrand (used for fixed
// test vectors and interoperability checks).
int zyr_sphincsplus_crypto_sign_signature_optrand(uint8_t *sig, uint64_t *siglen, const uint8_t *m, uint64_t mlen,
                                                  const uint8_t *sk, const uint8_t *optrand);
}  // namespace zyr_sphincsplus
using namespace zyr_sphincsplus;
