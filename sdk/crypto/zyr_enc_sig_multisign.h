/*
 * Key type MULTI_CHAINED: one key made of several member keys of the single
 * signature types, signing with all of them in a fixed order, each step
 * signing the SHA3-256 of the previous step's signature (the first step signs
 * the combined hash of data, chain description and member key hashes).
 *
 * Key material: private_key = u64 total (these 8 bytes included) followed by
 * the members' serialised private keys in member order; public_key the same
 * with the serialised public keys. The parameters (member keys, order) live
 * in the key's params; a key read back from its material (key blob, copy,
 * certificate) gets them rebuilt from the material, so it can sign again.
 *
 * Serialised multi-signature (little-endian, packed): u64 total, u64 key-hash
 * length, u64 signature-data length, u32 kind, u8 key count, u8 step count,
 * order bytes, 14-byte step headers, 32-byte key hashes, signature data.
 */
#pragma once

#include "sdk/crypto/zyr_enc_key.h"
#include "sdk/crypto/zyr_enc_multisign.h"

#ifdef __cplusplus
extern "C" {
#endif

#define ZYR_MULTI_SIGN_HEADER_SIZE 30

void zyr_enc_sig_multisign_key_new(zyr_enc_key_t *key);
/* kex_buf: an array of kex_size key types (int each); every member gets the same seed. */
void zyr_enc_sig_multisign_key_new_generate(zyr_enc_key_t *key, const void *kex_buf, size_t kex_size,
                                            const void *seed, size_t seed_size, size_t key_size);
/* Takes over the member keys (on success and on failure alike). */
zyr_enc_key_t *zyr_enc_merge_keys_to_multisign_key(zyr_enc_key_t **keys, size_t count);
/* 0, -1 allocation or serialisation failure, -2 missing key, parameters or members. */
int zyr_enc_sig_multisign_forming_keys(zyr_enc_key_t *key, zyr_multi_sign_params_t *params);
/* Rebuilds the parameters from the key material (members in order); drops them when
 * the material does not parse. */
void zyr_enc_sig_multisign_key_update(zyr_enc_key_t *key);

int zyr_enc_sig_multisign_get_sign(zyr_enc_key_t *key, const void *data, size_t size, void *signature,
                                   size_t signature_size);
int zyr_enc_sig_multisign_verify_sign(zyr_enc_key_t *key, const void *data, size_t size, void *signature,
                                      size_t signature_size);
uint8_t *zyr_enc_sig_multisign_write_signature(const void *signature, size_t *out_size);
void *zyr_enc_sig_multisign_read_signature(const uint8_t *buffer, size_t size);
size_t zyr_enc_sig_multisign_deser_sig_size(const zyr_enc_key_t *key);
void zyr_enc_sig_multisign_key_delete(zyr_enc_key_t *key);

#ifdef __cplusplus
}
#endif
